// The conditions of mission events: the family base with its 13-byte state, defaults and saved
// form, and the registered classes with their parameters and saved blocks. Reading and
// evaluating them belong to the mission code; until it is built each class keeps only what its
// saved block holds.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "Juego/Registros/ListasClases.h"

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class StreamGrabacion;

class Condicion {
public:
    Condicion() = default;
    Condicion(const Condicion&) = delete;
    Condicion& operator=(const Condicion&) = delete;
    virtual ~Condicion() { valido = 0; }

    virtual void OnBichoMuerto(Bicho*) {}
    virtual void OnInteraccion(void*, Bicho*) {}
    virtual void OnInteraccion2(int32_t, int32_t) {}
    virtual void Resolve() {}
    virtual void Resolve2() {}
    // The valid byte and, when set, the 13-byte base state; then the class's block.
    virtual int Serializa(int grabar, StreamGrabacion* s);
    virtual int Load(NodoMsb*) { return 0; }
    virtual void Evalua() {}
    virtual void OnEvento(int32_t, int32_t) {}
    virtual bool UsaEventos() { return false; }

    // The base state as after reading: invalid, flags clear, first value 1, second 0.
    void Reset();

    uint8_t valido = 0;
    uint8_t flags[3] = {};
    int32_t valor1 = 1;
    int32_t valor2 = 0;
    uint8_t resultado = 0;

protected:
    virtual void ResetParametros() {}
    // The class's block; false on failure.
    virtual bool SerializaBloque(int, StreamGrabacion*) { return true; }
};

class CondBichoMuerto : public Condicion {
public:
    char bicho[32] = {};
    uint8_t amordazadoEsMuerto = 0;

protected:
    void ResetParametros() override { bicho[0] = 0, amordazadoEsMuerto = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichosMuertos : public Condicion {
public:
    int32_t lista = -1;
    int32_t cantidad = 0;
    float porcentaje = 100.0f;
    uint8_t cuentaPorcentaje = 0;
    uint8_t incapacitadosSonMuertos = 0;

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondFlagIntendencia : public Condicion {
public:
    int32_t flag = -1;
    uint8_t valorQueActiva = 0;

protected:
    void ResetParametros() override { flag = -1, valorQueActiva = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondZonaConSoldados : public Condicion {
public:
    int32_t zona = -1;
    uint8_t bando = 0;

protected:
    void ResetParametros() override { zona = -1, bando = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichoEnZona : public Condicion {
public:
    char bicho[32] = {};
    int32_t zona = -1;

protected:
    void ResetParametros() override { bicho[0] = 0, zona = -1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichosEnZona : public Condicion {
public:
    int32_t lista = -1;
    int32_t zona = -1;
    uint8_t soloVivos = 0;
    uint8_t necesarioTodos = 1;

protected:
    void ResetParametros() override { lista = zona = -1, soloVivos = 0, necesarioTodos = 1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondEvento : public Condicion {
public:
    bool UsaEventos() override { return true; }

    uint32_t evento = 0;
    int32_t cuenta = 0;
    int32_t varCont = -1;
    int32_t numMinimo = 1;
    int32_t extra = 0;

protected:
    void ResetParametros() override { evento = 0, cuenta = 0, varCont = -1, numMinimo = 1, extra = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondListaEventos : public Condicion {
public:
    bool UsaEventos() override { return true; }

    // A saved count above this is a damaged save.
    static constexpr int32_t kMaxEventos = 4096;

    std::vector<uint32_t> eventos;
    std::vector<uint8_t> vistos;
    uint8_t cabecera[2] = {}; // the last two bytes of the 6-byte block

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondInfoJug : public Condicion {
public:
    int32_t infoJug = -1;
    int32_t estado = -1;

protected:
    void ResetParametros() override { infoJug = estado = -1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichosEnBichos : public Condicion {
public:
    int32_t lista = -1;
    char bicho[32] = {};
    uint8_t hayLista = 0;
    int32_t listaContenedores = -1;
    char contenedor[32] = {};
    uint8_t hayContenedores = 0;
    uint8_t necesarioTodos = 0;

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondTipoBichoEnBichos : public Condicion {
public:
    int32_t lista = -1;
    char bicho[32] = {};
    uint8_t hayLista = 0;
    uint8_t necesarioTodos = 0;
    uint32_t tipoBicho = 130;
    uint8_t extra[2] = {};

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondMisionNoAbortada : public Condicion {};

class CondBichosVivosGS : public Condicion {
public:
    int32_t grupo = -1;
    int32_t cantidad = 0;
    uint8_t amordazadosSonMuertos = 0;

protected:
    void ResetParametros() override { grupo = -1, cantidad = 0, amordazadosSonMuertos = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichoVacio : public Condicion {
public:
    char bicho[32] = {};

protected:
    void ResetParametros() override { bicho[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondLineaVisibilidad : public Condicion {
public:
    PosMundo pos1;
    PosMundo pos2;

protected:
    void ResetParametros() override { pos1 = pos2 = PosMundo{}; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Condicion, Clase)
KSTV_CLASES_COND(KSTV_X, KSTV_X)
#undef KSTV_X
