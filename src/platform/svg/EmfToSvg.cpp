// The system's EMF-to-SVG converter, an independent reader that tests check our metafile
// writer with. The program never converts, and starts without loading it.
#include <cstdlib>

#include <emf2svg.h>

#include "platform/EmfCheck.h"
#include "platform/EmfPicture.h"

namespace kv {

bool EmfToSvg(const std::vector<uint8_t>& bytes, std::string* svg) {
    std::vector<uint8_t> checked;
    if (!TEmfPicture::ReadHeader(bytes, nullptr) || !CheckEmfForConverter(bytes, &checked)) return false;
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = false; // its EMF+ reader is not safe; such comments are refused anyway
    options.svgDelimiter = true;
    options.imgWidth = 0;
    options.imgHeight = 0;
    std::vector<char> copy(checked.begin(), checked.end());
    char* out = nullptr;
    size_t outLength = 0;
    int ok = emf2svg(copy.data(), copy.size(), &out, &outLength, &options);
    if (out) {
        svg->assign(out, outLength);
        std::free(out);
    }
    return ok != 0 && !svg->empty();
}

} // namespace kv
