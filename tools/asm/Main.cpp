// pcb9-asm: turns the token text form into a binary token file and back.
//   pcb9-asm asm IN.pcbt [-o OUT.PCB]
//   pcb9-asm dis IN.PCB [-o OUT.pcbt]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "TokenAsm.h"

namespace {

constexpr const char* kUsage =
    "usage: pcb9-asm asm IN.pcbt [-o OUT.PCB]\n"
    "       pcb9-asm dis IN.PCB [-o OUT.pcbt]\n";

constexpr const char* kHelp =
    "pcb9-asm: turns the token text form of a board file into the binary token\n"
    "file and back.\n"
    "  asm  assembles IN.pcbt; without -o it writes IN.PCB beside it\n"
    "  dis  disassembles IN.PCB; without -o it prints the text form\n"
    "The text form is described in tools/asm/README.md.\n";

// The binary file an assembly writes without -o: the input's name with the
// extension .PCB.
constexpr const char* kBinaryExtension = ".PCB";

struct TCommand {
  std::string Mode;
  std::string Input;
  std::optional<std::string> Output;
  bool Help = false;
};

// The command, or what is wrong with the arguments in `error`.
std::optional<TCommand> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  TCommand command;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      command.Help = true;
      return command;
    }
    if (args[i] == "-o") {
      if (i + 1 >= args.size()) error = "-o needs a file name";
      if (command.Output) error = "-o is given twice";
      if (!error.empty()) return std::nullopt;
      command.Output = args[++i];
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.empty() || (positional[0] != "asm" && positional[0] != "dis")) {
    error = positional.empty() ? "give a command: asm or dis" : positional[0] + " is not a command: asm or dis";
    return std::nullopt;
  }
  if (positional.size() != 2) {
    error = positional.size() < 2 ? positional[0] + " needs the input file" : "one input file at a time";
    return std::nullopt;
  }
  command.Mode = positional[0];
  command.Input = positional[1];
  if (command.Mode == "asm" && !command.Output) {
    const std::string beside = std::filesystem::path(command.Input).replace_extension(kBinaryExtension).string();
    if (beside == command.Input) {
      error = "asm " + command.Input + " already ends in " + kBinaryExtension + ": give -o OUT.PCB";
      return std::nullopt;
    }
    command.Output = beside;
  }
  return command;
}

// Writing the output over the input would destroy the input before (or
// while) it is read: any spelling of the same file, a hard link included.
bool OutputIsInput(const TCommand& command) {
  if (!command.Output) return false;
  const auto input = pcb9host::hostsystem::FileIdentity(command.Input);
  return input && input == pcb9host::hostsystem::FileIdentity(*command.Output);
}

int Run(const TCommand& command) {
  using namespace pcb9::tokenasm;
  if (command.Mode == "asm") {
    std::vector<uint8_t> bytes = AssembleText(ReadTextFile(command.Input));
    WriteBytesFile(*command.Output, bytes);
    return 0;
  }
  std::string text = DisassembleBytes(ReadBytesFile(command.Input));
  if (command.Output)
    WriteTextFile(*command.Output, text);
  else
    std::cout << text;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<TCommand> command = ParseArgs(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!command) {
    std::cerr << "pcb9-asm: " << error << "\n" << kUsage;
    return 2;
  }
  if (command->Help) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  if (OutputIsInput(*command)) {
    std::cerr << "pcb9-asm: -o " << *command->Output << " is the input file " << command->Input
              << "; nothing was written\n";
    return 2;
  }
  try {
    return Run(*command);
  } catch (const std::exception& e) {
    std::cerr << "pcb9-asm: " << command->Input << ": " << e.what() << "\n";
    return 1;
  }
}
