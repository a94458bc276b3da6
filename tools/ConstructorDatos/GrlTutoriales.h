// The demo's tutorial list library and tutorial desktops.
#pragma once

#include <cstdint>
#include <vector>

// DATA\MENUS\TUTORIALLISTA.GRL: the background "TUTORIAL" and the button "start".
std::vector<uint8_t> GrlListaTutorialesDemo();
// DATA\TUTORIAL\tutorial_<n>.GRL (n from 1 to 16): the desktop "ESCRITORIO" with its number.
std::vector<uint8_t> GrlEscritorioTutorialDemo(int32_t n);
