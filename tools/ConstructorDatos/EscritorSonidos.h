// Sound files: WAV files (PCM, with an optional "smpl" loop right after the data) and the list
// file SONIDOS.LIS, with the generated sounds of the demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DatosWAV {
    int32_t frecuencia = 22050;
    int32_t bits = 16;
    int32_t canales = 1;
    std::vector<uint8_t> muestras;
    // Loop in sample frames, written as a "smpl" chunk with one loop when inicio >= 0.
    int64_t loopInicio = -1;
    int64_t loopFin = -1;
    // Size of the format chunk (16, or 18 with the extra size word).
    int32_t tamanoFmt = 16;
};

std::vector<uint8_t> EscribeWAV(const DatosWAV& wav);

// A sine tone of "frames" frames at "hz", amplitude 0..1, every channel alike.
std::vector<uint8_t> GeneraTono(int32_t bits, int32_t canales, int32_t frecuencia, double hz, int32_t frames,
                                double amplitud);

struct EntradaSonidosLis {
    std::string clave;
    std::vector<std::string> nombres;
};
// Lines "* KEY NAME NAME...", each ended by a carriage return and a line feed.
std::string TextoSonidosLis(const std::vector<EntradaSonidosLis>& entradas);

// Writes DATA/SONIDOS/SONIDOS.LIS and the demo's WAV files below an install folder.
int EscribeSonidosDemo(const std::string& dirInstalacion);
// Writes the squad's spoken replies: ESA.MSB and its WAV files in a folder (".../SONIDOS/ESA/").
int EscribeRespuestasDemo(const std::string& carpeta);
