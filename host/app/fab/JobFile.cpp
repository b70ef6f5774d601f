/*
 * Builds the Gerber job file as ordered JSON, so the keys come out in the order they are set: the
 * header, the general specs and one entry per given layer file. When the document has no board
 * settings object, the name is empty and both sizes are 0.
 */
#include "JobFile.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "Dump.h"

namespace pcb9host::fab {

namespace {

// Converts host units to millimetres rounded to four decimals: the value is scaled by 1e4, rounded
// half away from zero and scaled back.
double Millimetres(int64_t units) { return std::round(static_cast<double>(units) * kMmPerUnit * 1e4) / 1e4; }

}  // namespace

void WriteJobFile(std::ostream& out, const TFabBoard& board, const std::vector<TFabLayer>& layers) {
  const morvik::TObject* settings = board.Doc.Find(board.Doc.BoardHandle());
  nlohmann::ordered_json job;
  job["Header"] = {{"GenerationSoftware", {{"Vendor", "pcb9"}, {"Application", "pcb9-host"}, {"Version", "1.0"}}},
                   {"CreationDate", board.CreationDate}};
  // The board's name: the name of the file it was imported from, without
  // its folders.
  const std::string name =
      settings ? std::filesystem::path(settings->Text("BoardInfo.2")).filename().string() : std::string();
  // LayerNumber counts the entries of board.Stack, not the layer files passed in.
  job["GeneralSpecs"] = {
      {"ProjectId", {{"Name", UserTextToUtf8(name)}, {"Revision", "1"}}},
      {"Size",
       {{"X", settings ? Millimetres(settings->Int("BoardInfo.6")) : 0.0},
        {"Y", settings ? Millimetres(settings->Int("BoardInfo.7")) : 0.0}}},
      {"LayerNumber", board.Stack.size()}};
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const TFabLayer& layer : layers)
    files.push_back({{"Path", layer.File}, {"FileFunction", layer.Function},
                     {"FilePolarity", layer.Positive ? "Positive" : "Negative"}});
  job["FilesAttributes"] = files;
  out << job.dump(2) << '\n';
}

}  // namespace pcb9host::fab
