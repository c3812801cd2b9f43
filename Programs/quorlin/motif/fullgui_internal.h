// What the graphic view's reader, cache and composition share inside.
#pragma once

#include <string>

struct FullGuiDefinition;
struct NodePtr;

// The size group a general word names: its "s", or its leading number.
int pictureSizeOf(const char *general);
// A type directory's "fullgui.def".
std::string fullGuiPath(const char *directory);
// Fills an empty definition from the strings of a file already read
// (GenGuiReadFile); path names the file in the message. False after a
// corrupt file (message 774) or when memory ran out, with the definition
// left without its arrays.
bool fullGuiParse(FullGuiDefinition *definition, char **lines, const char *path);
// Frees a picture node and its record.
void freePictureNode(NodePtr *node);
