// The depth measure against the parser on any text: never shallower than
// what the parser builds, exact on well-formed documents.
#include "Base/WorldFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tinyxml.h>

using namespace gloamery;

namespace {
int depthOf(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling()) deepest = std::max(deepest, depthOf(c));
    return deepest + (node->ToElement() ? 1 : 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::min(text.size(), text.find('\0')));
    int line = 0;
    // Deeper documents would overflow the parser's stack in this check.
    if (WorldFile::nestsDeeperThan(text, 200, line)) return 0;
    std::string padded = text + std::string(8, '\0');
    TiXmlDocument document;
    document.Parse(padded.c_str());
    const int depth = depthOf(&document);
    if (depth > 0 && !WorldFile::nestsDeeperThan(text, depth - 1, line)) std::abort();
    if (!document.Error() && WorldFile::nestsDeeperThan(text, depth, line)) std::abort();
    return 0;
}
