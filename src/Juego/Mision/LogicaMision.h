// The base of the mission-specific logic: what a mission's own rules may add to the mission object
// (section LOCAL). The base does nothing but keep its loaded byte.
#pragma once

#include <cstdint>

class Bicho;
class GEAreaDibujo;
class NodoMsb;
class StreamGrabacion;
struct PosMundo;

class LogicaMision {
public:
    virtual ~LogicaMision() { cargada = 0; }

    virtual int Init(const NodoMsb*) {
        cargada = 1;
        return 0;
    }
    virtual void Start() {}
    virtual int32_t GetTipo() const { return 0; }
    virtual int32_t Consulta() const { return 0; }
    virtual void OnEvento(int32_t) {}
    virtual void OnBichoMuerto(Bicho*) {}
    virtual void OnInteraccion(Bicho*, Bicho*) {}
    virtual uint8_t OnBichoDetectado(Bicho*, const PosMundo*) { return 0; }
    virtual void Draw(GEAreaDibujo&) {}
    virtual void Update() {}
    virtual void StartMision() {}
    virtual bool PuedeLanzarEvento(int32_t) { return true; }
    // The loaded byte twice, then the class's own state.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // The type of a LOCAL.MISION text (any case); -1 for an empty or unknown one.
    static int32_t GetTipoLogica(const char* nombre);
    // A new logic of that type; a code outside 0..14 builds the base.
    static LogicaMision* Crea(int32_t tipo);

    uint8_t cargada = 0;

protected:
    virtual int SerializaPropio(int, StreamGrabacion*) { return 0; }
};
