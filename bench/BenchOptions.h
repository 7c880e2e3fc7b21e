#pragma once
// Command-line options of the benchmarks: `--NAME VALUE` pairs from a fixed list. `--help` prints
// the usage and exits; an unknown option or one without its value is refused with the usage, so
// a mistyped switch never runs a long measurement on defaults.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

namespace bench {

class Options {
 public:
  // `usage` is printed as is; `names` are the options that take a value, without "--".
  Options(int argc, char** argv, const char* usage, std::initializer_list<const char*> names) {
    for (int i = 1; i < argc; ++i) {
      if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
        std::fputs(usage, stdout);
        std::exit(0);
      }
      const char* name = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 2 : nullptr;
      bool known = false;
      for (const char* n : names) known = known || (name && !std::strcmp(name, n));
      if (!known || i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s %s\n%s", argv[0], known ? "no value for" : "unknown option", argv[i], usage);
        std::exit(2);
      }
      values_[name] = argv[++i];
    }
  }
  bool has(const char* name) const { return values_.count(name) != 0; }
  std::string text(const char* name, std::string otherwise = "") const {
    auto it = values_.find(name);
    return it == values_.end() ? otherwise : it->second;
  }
  double number(const char* name, double otherwise) const {
    auto it = values_.find(name);
    return it == values_.end() ? otherwise : std::atof(it->second.c_str());
  }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace bench
