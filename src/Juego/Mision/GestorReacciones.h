// The mission's reactions to noise (section REACTS): a noise of a matching kind inside a zone of a
// scenario launches a mission event and may raise an alarm.
#pragma once

#include <cstdint>
#include <vector>

class GestorAlarmas;
class Mision;
class NodoMsb;
class StreamGrabacion;
struct Ruido;

class GestorReacciones {
public:
    enum : int32_t { SOLO_EXPLOSIONES = 0, TODO_PELIGRO = 1, NO_DISPAROS = 2 };
    static constexpr int32_t kMaxReacciones = 4096;

    // 20 bytes as saved.
    struct Reaccion {
        int32_t escenario = -1;
        int32_t alarma = -1;
        int32_t zona = -1;
        int32_t tipo = NO_DISPAROS;
        int32_t evento = 0;
    };

    // Every element of REACTS; one whose scenario, zone or event is missing or names nothing is
    // dropped. ALARMA is looked up in "alarmas". Always 0.
    int Load(const NodoMsb* nodo, const GestorAlarmas* alarmas = nullptr);
    void Libera();
    // The noise's event for every matching reaction in order, and their alarms.
    void OnRuido(const Ruido& r);
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<Reaccion> reacciones;
    int32_t ultimaAlarma = -1;
    // Where events are launched and alarms found (not owned, not saved).
    Mision* mision = nullptr;
};
