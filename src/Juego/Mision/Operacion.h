// The operations of mission rules: the family base with its saved form, and the twelve registered
// classes with their reading, running, name resolution and saved blocks.
#pragma once

#include <cstdint>
#include <string>

class Bicho;
class Mision;
class NodoMsb;
class StreamGrabacion;

class Operacion {
public:
    Operacion() = default;
    Operacion(const Operacion&) = delete;
    Operacion& operator=(const Operacion&) = delete;
    virtual ~Operacion() { valido = 0; }

    virtual void Reset() { valido = 0; }
    // Sets the valid byte whether or not the keys then read; 0 on success.
    virtual int Load(const NodoMsb*) {
        valido = 1;
        return 0;
    }
    virtual void Run() {}
    virtual void Resolve() {}
    virtual void Resolve2() {}
    // The valid byte and, when set, the valid byte again; then the class's block. 0 on success.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valido = 0;
    // The mission whose flags, alarms and events it uses (not owned, not saved).
    Mision* mision = nullptr;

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
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    int32_t flag = -1;
    uint8_t valor = 0;

protected:
    void ResetParametros() override { flag = -1, valor = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

// The kill by the mission: no attacker, and the template of kind 0, whose damage takes the whole
// life. Nothing for null.
void MataBichoMision(Bicho* b);

class OperMataBicho : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    char bicho[32] = {};

protected:
    void ResetParametros() override { bicho[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperLanzaEvento : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    uint32_t evento = 0;

protected:
    void ResetParametros() override { evento = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperActivaAlarma : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    uint8_t activar = 0;
    int32_t tiempo = 0;
    int32_t alarma = -1;

protected:
    void ResetParametros() override { activar = 0, tiempo = 0, alarma = -1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperInfoJug : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    int32_t accion = 0;
    int32_t infoJug = -1;

protected:
    void ResetParametros() override { accion = 0, infoJug = -1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperScriptDestrucciones : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    uint32_t codigo = 0;

protected:
    void ResetParametros() override { codigo = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperNotificaBriefing : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;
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
    int Load(const NodoMsb* nodo) override;
    void Run() override;
    void Resolve() override;
    void Resolve2() override { Resolve(); }
    void Reset() override;

    std::string contenedor;
    std::string nombre;
    bool hayContenedor = false;
    bool hayNombre = false;
    // Found by Resolve; Run finds them again by name.
    Bicho* objeto = nullptr;
    Bicho* objetoContenedor = nullptr;

protected:
    void ResetParametros() override { Reset(); }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperSustituyeBicho : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    char desaparece[32] = {};
    char aparece[32] = {};

protected:
    void ResetParametros() override { desaparece[0] = aparece[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperLanzaSonido : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    char fichero[32] = {};
    float volumen = 0.0f;

protected:
    void ResetParametros() override { fichero[0] = 0, volumen = 0.0f; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperHazNoPintablesBichosEnZona : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    char escenario[32] = {};
    char zona[32] = {};

protected:
    void ResetParametros() override { escenario[0] = zona[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class OperTeletransporta : public Operacion {
public:
    int Load(const NodoMsb* nodo) override;
    void Run() override;

    char bicho[32] = {};
    float pos[3] = {};
    char escenario[32] = {};
    uint8_t hayEscenario = 0;
    uint32_t angulo = 0;
    uint8_t hayAngulo = 0;
    uint8_t hacerInvisible = 0;

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};
