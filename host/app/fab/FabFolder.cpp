/*
 * Writes the whole fabrication folder. It makes sure the folder exists, then reads the board,
 * layers, drill files and parts from the document instance. It then writes each file through
 * WriteOne in order: Gerber layers, drill files, job file, BOM and the two placement files. The
 * first failure stops the run with `error` set, so files already committed stay and later ones are
 * not made.
 */
#include "FabFolder.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>

#include "AssemblyFiles.h"
#include "DrillFiles.h"
#include "JobFile.h"
#include "OutputFile.h"

namespace pcb9host::fab {

namespace {

// "2026-12-12T13:00:00+00:00", as the Gerber attributes date files.
std::string CreationDate() {
  const std::time_t now = std::time(nullptr);
  // gmtime_s and gmtime_r fill this local tm rather than a shared one; note that their argument
  // orders differ.
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char text[32];
  // The offset is written as a fixed +00:00 because the time was converted to UTC.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
  return text;
}

// Opens, fills and commits one file, where `make` writes the whole content to the stream.
bool WriteOne(const std::filesystem::path& folder, const std::string& name,
              const std::function<void(std::ostream&)>& make, std::string& error) {
  hostsystem::TOutputFile file((folder / name).string());
  if (!file.Open()) {
    error = file.Error();
    return false;
  }
  make(file.Stream());
  // A stream left failed without an error of the file's own is reported as "cannot write" and is
  // not committed.
  if (!file.Stream() && file.Error().empty()) {
    error = "cannot write " + file.Path();
    return false;
  }
  if (file.Commit()) return true;
  error = file.Error();
  return false;
}

}  // namespace

bool WriteFabFolder(const std::string& folder, std::string& summary, std::string& error) {
  std::error_code made;
  // The error_code form reports failure through `made` instead of throwing, and a folder that
  // already exists is not an error.
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot make the folder " + folder + ": " + made.message();
    return false;
  }
  // Checked separately so that a path naming something other than a folder is refused with its own
  // message.
  if (!std::filesystem::is_directory(folder, made)) {
    error = folder + " is not a folder";
    return false;
  }
  morvik::TDocument& document = morvik::TDocument::Instance();
  // One creation date is taken here, so every file of the run carries the same stamp.
  const TFabBoard board = ReadFabBoard(document, CreationDate());
  const std::vector<TFabLayer> layers = FabLayers(document, board.Stack);
  const std::vector<TDrillFile> drills = DrillFiles(board);
  const std::vector<TPlacedPart> parts = PlacedParts(document);
  const std::filesystem::path path(folder);
  for (const TFabLayer& layer : layers)
    if (!WriteOne(path, layer.File, [&](std::ostream& out) { WriteGerberLayer(out, board, layer); }, error))
      return false;
  for (const TDrillFile& drill : drills)
    if (!WriteOne(path, drill.File, [&](std::ostream& out) { WriteDrillFile(out, board, drill); }, error))
      return false;
  // The && chain stops at the first file that fails, leaving `error` as that file set it.
  const bool written =
      WriteOne(path, "board.gbrjob", [&](std::ostream& out) { WriteJobFile(out, board, layers); }, error) &&
      WriteOne(path, "bom.csv", [&](std::ostream& out) { WriteBomCsv(out, parts); }, error) &&
      WriteOne(path, "placement-top.csv", [&](std::ostream& out) { WritePlacementCsv(out, parts, false); }, error) &&
      WriteOne(path, "placement-bottom.csv", [&](std::ostream& out) { WritePlacementCsv(out, parts, true); }, error);
  if (!written) return false;
  summary = std::to_string(layers.size()) + " Gerber, " + std::to_string(drills.size()) +
            " drill, job, BOM, 2 placement files";
  return true;
}

}  // namespace pcb9host::fab
