// Writes a C++ source that defines documents::kImage and kImageSize with the
// bytes of one image file.
//   embedimage <image file> <source to write>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the whole image into memory, renders it as source text, writes that to a temporary file
// and renames the file onto the target. A run that stops before the rename leaves an existing
// target as it was. Exit code 2 means wrong usage, 1 a failed step.
constexpr int kBytesPerRow = 16;

std::string sourceFor(const std::vector<unsigned char>& bytes, const std::string& from) {
    std::ostringstream out;
    out << "// Generated from " << from << " by embedimage; not to be edited.\n"
        << "#include \"embeddedimage.h\"\n\n"
        << "namespace programs {\n"
        << "const unsigned char kImage[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast makes the stream print a number; an unsigned char would go out as a raw
        // character. Rows begin at i = 0, 16, 32.
        out << (i % kBytesPerRow == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << "\n};\n"
        << "const std::size_t kImageSize = sizeof kImage;\n"
        << "}  // namespace programs\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <image file> <source to write>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // Generated code for no bytes would hold an empty initialiser, which gives an array of unknown
    // bound no size.
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: %s is empty\n", argv[0], argv[1]);
        return 1;
    }
    const std::string partial = std::string(argv[2]) + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << sourceFor(bytes, argv[1]);
        // Flushing shows buffered write errors before the rename; leaving the block closes the
        // file.
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
