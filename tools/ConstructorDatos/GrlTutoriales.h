// The demo's tutorial list library, tutorial desktops, the desktop's hand and the lessons' replays.
#pragma once

#include <cstdint>
#include <vector>

// DATA\MENUS\TUTORIALLISTA.GRL: the background "TUTORIAL" and the button "start".
std::vector<uint8_t> GrlListaTutorialesDemo();
// DATA\TUTORIAL\tutorial_<n>.GRL (n from 1 to 16): the desktop "ESCRITORIO" with its number.
std::vector<uint8_t> GrlEscritorioTutorialDemo(int32_t n);
// DATA\TUTORIAL\MANOTUTO.ABI: the hand over a tutorial desktop, its 256 x 256 paper sheet
// "HOJA.BMP" and one ping-pong animation of kFramesManoTutorial frames.
inline constexpr uint32_t kFramesManoTutorial = 25;
std::vector<uint8_t> ModeloManoTutorialDemo();
// The frame list (EscritorGrabacion.h) of lesson n (1 to 16), written as DATA\TUTORIAL\RY<nn>.ROL;
// null outside them.
inline constexpr int32_t kNumLeccionesTutorial = 16;
const char* ListaFramesLeccionTutorial(int32_t n);
