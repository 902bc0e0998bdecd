#pragma once
// The order of the resolution list and its default entry.

#include <d3d9.h>

#include <cstddef>
#include <vector>

// Ascending by refresh rate, then width, then height; duplicates kept.
void sortDisplayModes(std::vector<D3DDISPLAYMODE>& modes);

// The first mode equal to the desktop's in every field; 0 when none is.
std::size_t defaultModeIndex(const std::vector<D3DDISPLAYMODE>& modes, const D3DDISPLAYMODE& desktop);
