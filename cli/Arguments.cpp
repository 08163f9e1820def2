/*
 * Sorts the words of a command line into flags, option values and operands in one left-to-right
 * pass, then checks how many operands there are. The first fault found is thrown as EUsageError,
 * so a caller gets either a complete result or none.
 */
#include "cli/Arguments.h"

namespace qm::cli {

TArguments ParseArguments(const std::vector<std::string>& args, const TKnownOptions& known,
                          size_t min_operands, size_t max_operands) {
  TArguments out;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and anything after "--" are operands.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      out.Operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (known.WithValue.count(name)) {
      if (equals != std::string::npos) {
        out.Values[name] = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next word is taken whatever it looks like: "--title --plain" sets the title to
        // "--plain". A repeated option keeps its last value.
        out.Values[name] = args[++i];
      } else {
        throw EUsageError("option " + name + " needs a value");
      }
    } else if (arg == "--help" || arg == "-h") {
      out.Flags.insert("--help");
    } else if (known.Flags.count(arg) && equals == std::string::npos) {
      out.Flags.insert(arg);
    } else {
      throw EUsageError("unknown option " + arg);
    }
  }
  // Help is answered before the operands are counted, so "--help" alone passes even where operands
  // are required.
  if (out.Has("--help")) return out;
  if (out.Operands.size() < min_operands) throw EUsageError("missing operand");
  if (out.Operands.size() > max_operands) throw EUsageError("too many operands");
  return out;
}

}  // namespace qm::cli
