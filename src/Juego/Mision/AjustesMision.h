// The mission's briefing settings (its BRIEFING section): the initial briefing, the preview, and
// the briefings bound to mission events, started at most one per tick when no message shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NodoMsb;
class StreamGrabacion;

// The longest briefing name the settings keep.
constexpr int32_t kMaxNombreAjustes = 259;

class AjustesMision {
public:
    struct Enlace {
        int32_t codigo = 0;  // four characters, first in the high byte; 0 never matches
        std::string fichero; // empty: none
        bool jugado = false;
    };

    AjustesMision() { Init(); }
    void Init();
    // Clears the texts and bindings; loaded. 0.
    int Reset();
    // Reads the BRIEFING node (null: nothing).
    int Load(const NodoMsb* nodo);
    void Activa() { cargado = true; }
    void Clear() { cargado = false; }
    void Free();
    // A dispatched mission event.
    void OnEvento(int32_t codigo);
    // Once per logic tick: starts a pending briefing when it can.
    void LanzaPendiente();
    // The block of a saved game; 0, or 1 on failure (nothing is kept then).
    int Serializa(int grabar, StreamGrabacion* s);

    const char* GetInicial() const { return inicial.empty() ? nullptr : inicial.c_str(); }
    const char* GetPreview() const { return preview.empty() ? nullptr : preview.c_str(); }
    const std::vector<Enlace>& GetEnlaces() const { return enlaces; }
    const std::string& GetPendiente() const { return pendiente; }

    bool cargado = false;
    bool leido = false;
    bool lanzadoEnTick = false;

private:
    void Pide(const char* fichero);

    std::string inicial, preview;
    std::vector<Enlace> enlaces;
    std::string pendiente;
};
