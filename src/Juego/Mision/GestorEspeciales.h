// Special events and event dispatch (section EVENTOS.ESPECIALES): whether a fired mission event may
// go out (its repeat rules and the mission logic's veto), and its delivery, in a fixed order, to
// everyone who listens.
#pragma once

#include <cstdint>
#include <vector>

class GrupoScript;
class Mision;
class NodoMsb;
class Referenciable;
class StreamGrabacion;

class GestorEspeciales {
public:
    // The event notification a creature receiver gets, with the event code as its value.
    static constexpr int32_t kNotificacionEvento = 50;

    struct Especial { // 20 bytes; the first 17 are saved
        int32_t codigo = 0;
        int32_t tiempoNoRepetir = 0;
        uint8_t repetible = 1;
        int32_t cuenta = 0;
        uint8_t lanzado = 0;
    };
    struct Receptor { // 48 bytes; the first 40 are saved
        int32_t codigo = 0;
        int32_t tipo = 0; // 0 creature, 1 script group
        char nombre[32] = {};
        Referenciable* bicho = nullptr;
        GrupoScript* grupo = nullptr;
    };

    // The EVENTOS node (may be null); 1 when an ESPECIALES element lacks EVENTO.
    int Load(const NodoMsb* nodo);
    void Libera();
    // 1 while the receivers are being walked (the add is refused), else 0.
    int AddReceptorBicho(int32_t codigo, Referenciable* bicho);
    int AddReceptorGrupo(int32_t codigo, GrupoScript* grupo);
    bool IsReceptorGrupo(int32_t codigo, const GrupoScript* grupo) const;
    // True when the event was dispatched.
    bool LanzaEvento(int32_t codigo);
    void Tick();
    void ResolveReceptores();

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<Receptor> receptores;
    // Carries nothing; kept for its presence word.
    bool hayReserva = false;
    std::vector<Especial> especiales;
    // The mission whose stages the dispatch reaches (not owned).
    Mision* mision = nullptr;

private:
    void Dispatch(int32_t codigo, Especial* e);

    int32_t recorriendo_ = 0;
};
