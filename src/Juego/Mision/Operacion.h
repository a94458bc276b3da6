// The operations of mission events: the family base with its defaults and saved form, and the
// registered classes with their parameters and saved blocks. Reading and running them belong to
// the mission code; until it is built each class keeps only what its saved block holds.
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>
#include <string>

class NodoMsb;
class StreamGrabacion;

class Operacion {
public:
    Operacion() = default;
    Operacion(const Operacion&) = delete;
    Operacion& operator=(const Operacion&) = delete;
    virtual ~Operacion() { valido = 0; }

    virtual void Reset() { valido = 0; }
    virtual int Load(NodoMsb*) {
        valido = 1;
        return 0;
    }
    virtual void Run() {}
    virtual void Resolve() {}
    virtual void Resolve2() {}
    // The valid byte and, when set, the valid byte again; then the class's block. 0 on success.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valido = 0;

protected:
    // The class's own reset of its parameters before a load.
    virtual void ResetParametros() {}
    // The class's block after the base form; false on failure.
    virtual bool SerializaBloque(int, StreamGrabacion*) { return true; }
};

// A text as operations save it: a presence word, then the length with its terminator and the
// text. Loaded texts are bounded by what the stream holds.
int SerializaTextoOperacion(int grabar, std::string& texto, bool& presente, StreamGrabacion* s);

class OperCambiaFlagIntendencia : public Operacion {
public:
    int32_t flag = -1;
    uint8_t valor = 0;

protected:
    void ResetParametros() override { flag = -1, valor = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperMataBicho : public Operacion {
public:
    char bicho[32] = {};

protected:
    void ResetParametros() override { bicho[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperLanzaEvento : public Operacion {
public:
    uint32_t evento = 0;

protected:
    void ResetParametros() override { evento = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperActivaAlarma : public Operacion {
public:
    int32_t activar = 0;
    int32_t tiempo = 0;
    int32_t alarma = -1;

protected:
    void ResetParametros() override { activar = tiempo = 0, alarma = -1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperInfoJug : public Operacion {
public:
    int32_t accion = 0;
    int32_t infoJug = -1;

protected:
    void ResetParametros() override { accion = 0, infoJug = -1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperScriptDestrucciones : public Operacion {
public:
    uint32_t codigo = 0;

protected:
    void ResetParametros() override { codigo = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperNotificaBriefing : public Operacion {
public:
    // Frees the text when the valid byte is set, then clears it.
    void Reset() override;

    std::string mensaje;
    bool hayMensaje = false;

protected:
    void ResetParametros() override { Reset(); }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperInsEnInventario : public Operacion {
public:
    void Reset() override;

    std::string contenedor;
    std::string nombre;
    bool hayContenedor = false;
    bool hayNombre = false;

protected:
    void ResetParametros() override { Reset(); }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperSustituyeBicho : public Operacion {
public:
    char desaparece[32] = {};
    char aparece[32] = {};

protected:
    void ResetParametros() override { desaparece[0] = aparece[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperLanzaSonido : public Operacion {
public:
    char fichero[32] = {};
    int32_t volumen = 0;

protected:
    void ResetParametros() override { fichero[0] = 0, volumen = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperHazNoPintablesBichosEnZona : public Operacion {
public:
    char escenario[32] = {};
    char zona[32] = {};

protected:
    void ResetParametros() override { escenario[0] = zona[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperTeletransporta : public Operacion {
public:
    char bicho[32] = {};
    float pos[3] = {};
    char escenario[32] = {};
    uint32_t hayEscenario = 0;
    uint32_t angulo = 0;
    uint8_t hayAngulo = 0;
    uint8_t hacerInvisible = 0;

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Operacion, Clase)
KSTV_CLASES_OPER(KSTV_X, KSTV_X)
#undef KSTV_X
