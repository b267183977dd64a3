// XmlReader against TinyXML on any text, both through WorldFile: the same
// verdict, the same error (text, row, column, the element left open) and,
// where both accept it, the same tree. The depth limit is kept small so
// that deep inputs are common and the recursive parser stays shallow.
#include "support/XmlCompare.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string difference = xmlcompare::differences(text, 12);
    if (!difference.empty()) {
        std::fprintf(stderr, "XmlReader and TinyXML differ: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
