// Video files: MPEG-4 pictures and 16-bit PCM sound in an AVI container, painted frame by frame,
// and the demo's three intro videos.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct DescripcionVideo {
    int32_t ancho = 160;
    int32_t alto = 120;
    int32_t fps = 10;
    int32_t frames = 10;
    int32_t frecuenciaSonido = 22050; // 0: no sound
    double tonoHz = 440.0;
};

// Paints frame "n" as packed RGB rows (ancho x alto x 3 bytes).
using PintorVideo = std::function<void(int32_t n, uint8_t* rgb)>;

// Writes the video; without a painter a bar sweeps across a colour ramp. 0 on success.
int EscribeVideo(const std::string& ruta, const DescripcionVideo& d, const PintorVideo& pintor = nullptr);

// Writes DATA/WOFIP/Data01.pop, Data02.pop and Datalogo.pop below an install folder: one second
// each of the ramp and bar, red across in the first, green in the second, blue in the logo.
int EscribeVideosDemo(const std::string& dirInstalacion);
