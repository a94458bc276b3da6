// Input recordings (.ROL) and rolling scripts (.CSA) from readable lists.
//
// A frame list, one order per line ("#" starts a comment):
//   DIRECTORIO dir / MISION name / VIDEO width height / INTERRUPTORES a b c d e / MARGEN m / TERMINAL t
//   FRAME n         the following lines belong to frame n (frames only grow)
//   TECLAS bits     keyboard bits held from this frame on
//   BOTONES bits    mouse-button bits held from this frame on
//   MARCA           the user's mark hotkey in this frame
//   KYDN a b m, KYUP, CHAR, MMOV, BOT1..B2DC, MWHE a b m [delta], CHAN, MOUT, GEMO dx dy w,
//   GRAF name x y frames, WAVS name, **** text    written in the frame, in order
//   FIN n           the recording ends after frame n (else after the last frame named)
// The writer groups the frames into state and event lines as the game's recorder does.
//
// A script list, one entry per line: VUELTAPROG TIPO [NOMBRE [X Y [TIEMPO]]].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FrameGrabado {
    int32_t numero = 0;
    uint32_t teclas = 0, botones = 0;
    bool marca = false;
    std::vector<std::string> lineas;
};

struct ListaFrames {
    std::string directorio, mision;
    int32_t ancho = 640, alto = 480;
    int32_t interruptores[5] = {};
    int32_t margen = 0, terminal = 1;
    int32_t ultimo = 0;
    std::vector<FrameGrabado> frames; // in increasing order
};

// False with a message naming the line when the list does not read.
bool LeeListaFrames(const std::string& texto, ListaFrames& lista, std::string& error);
// The recording's text, CR LF lines.
std::string EscribeGrabacion(const ListaFrames& lista);

struct EntradaGuionEscrita {
    int32_t vuelta = 0;
    std::string tipo, nombre;
    int32_t x = 0, y = 0, tiempo = 0;
};
bool LeeListaGuion(const std::string& texto, std::vector<EntradaGuionEscrita>& entradas, std::string& error);
// The script as structured text.
std::string EscribeGuionRolling(const std::vector<EntradaGuionEscrita>& entradas);
// The demo's rolling picture library (DATA\BRIEFING\Rolling.grl).
std::vector<uint8_t> GrlRollingDemo();
// The frame list of the demo mission's recording.
const char* ListaFramesDemo();
