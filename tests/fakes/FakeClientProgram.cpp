// Stands in for the IRC client's program: writes the arguments it was started with, one a
// line, to "<its own path>.args", renaming into place so a reader never sees half a file.
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char* argv[]) {
    const std::string target = std::string(argv[0]) + ".args";
    const std::string partial = target + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    return std::rename(partial.c_str(), target.c_str()) == 0 ? 0 : 1;
}
