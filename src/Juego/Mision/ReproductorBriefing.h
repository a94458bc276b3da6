// Stand-in for the briefing player until scripts are built: what the briefing, tutorial and
// interlude states drive. A script never loads, so the player never runs by itself.
#pragma once

#include <cstdint>

class GEAreaDibujo;

class ReproductorBriefing {
public:
    int Load(const char*) { return 1; }
    // One frame; true when the script has ended.
    bool Update() {
        ++frames;
        return !corriendo;
    }
    void Draw(GEAreaDibujo&) {}
    void Stop() { corriendo = false; }
    void Release() {}
    // Pauses or resumes the active elements.
    void Reset(bool pausar) { elementosPausados = pausar; }
    // Jumps to the skip label (the script goes on) or to the end.
    void SaltaEtiqueta() {
        ++saltos;
        etiquetaSalto = -1;
    }
    void Arranca() { corriendo = false; }
    void Notifica(const char*) {}
    void RecibeValor(int32_t) {}

    bool corriendo = false;
    bool juegoCorre = false;    // the game runs during the script
    bool dibujaJuego = false;   // the game is drawn under the script
    int32_t etiquetaSalto = -1; // -1 without one
    uint32_t eventoFin = 0;     // four-character code
    bool tieneEventoFin = false;
    bool pideFin = false; // every player voted to skip
    bool elementosPausados = false;
    int32_t frames = 0, saltos = 0;
};
