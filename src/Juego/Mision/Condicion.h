// The conditions of mission rules: the family base with its 13-byte state (latch, negation, the
// count of true checks), the check and event notice every rule runs, and the fifteen registered
// classes with their reading, evaluation, notices and saved blocks.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

class Bicho;
class ConjuntoBichos;
class Mision;
class NodoMsb;
class StreamGrabacion;

class Condicion {
public:
    Condicion() = default;
    Condicion(const Condicion&) = delete;
    Condicion& operator=(const Condicion&) = delete;
    virtual ~Condicion() { valido = 0; }

    virtual void OnBichoMuerto(Bicho*) {}
    // An item has passed into a creature's possession.
    virtual void OnInteraccion(Bicho* objeto, Bicho* receptor) { (void)objeto, (void)receptor; }
    // An item has left its holder.
    virtual void OnInteraccion2(Bicho* objeto, Bicho* poseedor) { (void)objeto, (void)poseedor; }
    // A creature leaves the world: a condition that held it behaves as if it were not there.
    virtual void OlvidaBicho(const Bicho*) {}
    // The mission's first update.
    virtual void Resolve() {}
    // The mission's start after a saved game was loaded.
    virtual void Resolve2() {}
    // The valid byte and, when set, the 13-byte base state; then the class's block.
    virtual int Serializa(int grabar, StreamGrabacion* s);
    // The class's own keys; 0 on success.
    virtual int Load(const NodoMsb*) { return 0; }
    // Sets the raw result.
    virtual void Evalua() {}
    virtual void OnEvento(int32_t, int32_t) {}
    virtual bool UsaEventos() { return false; }

    // The keys every condition has (CUANDOCOMPROBAR, NEGADA, TICKSPARATRUE), then the class's.
    int LoadComun(const NodoMsb* nodo);
    // The base state as before reading.
    void Reset();
    // One check: a latched true value stays; else the raw result (negated when asked) counts.
    void Comprueba();
    void NotificaEvento(int32_t evento, int32_t valor);

    uint8_t valido = 0;
    uint8_t latch = 0;
    uint8_t negada = 0;
    uint8_t valor = 0;
    int32_t ticksParaTrue = 1;
    int32_t cuentaTrue = 0;
    uint8_t resultado = 0;
    // The mission whose flags, lists and zones it reads (not owned, not saved).
    Mision* mision = nullptr;

protected:
    virtual void ResetParametros() {}
    // The class's block; false on failure.
    virtual bool SerializaBloque(int, StreamGrabacion*) { return true; }
    ConjuntoBichos* GetConjunto(int32_t indice) const;
};

class CondBichoMuerto : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Resolve() override;
    void Resolve2() override { Resolve(); }
    void OlvidaBicho(const Bicho* b) override;
    void Evalua() override;

    char bicho[32] = {};
    uint8_t amordazadoEsMuerto = 0;
    Bicho* objeto = nullptr;

protected:
    void ResetParametros() override { bicho[0] = 0, amordazadoEsMuerto = 0, objeto = nullptr; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichosMuertos : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;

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
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;

    int32_t flag = -1;
    uint8_t valorQueActiva = 0;

protected:
    void ResetParametros() override { flag = -1, valorQueActiva = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondZonaConSoldados : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;

    int32_t zona = -1;
    // 1 ALEMANES, 0 ALIADOS.
    uint8_t bando = 0;

protected:
    void ResetParametros() override { zona = -1, bando = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichoEnZona : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Resolve() override;
    void Resolve2() override { Resolve(); }
    void Evalua() override;

    char bicho[32] = {};
    int32_t zona = -1;
    // Empty once the character is deleted: the safe reference forgets it by itself.
    RefSegura objeto;

protected:
    void ResetParametros() override {
        bicho[0] = 0, zona = -1;
        RefSegura::Reset(&objeto);
    }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichosEnZona : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;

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
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;
    void OnEvento(int32_t evento, int32_t valor) override;
    bool UsaEventos() override { return true; }

    uint32_t evento = 0;
    uint8_t ocurrido = 0;
    int32_t varCont = -1;
    int32_t numMinimo = 1;
    int32_t ocurrencias = 0;

protected:
    void ResetParametros() override { evento = 0, ocurrido = 0, varCont = -1, numMinimo = 1, ocurrencias = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondListaEventos : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;
    void OnEvento(int32_t evento, int32_t valor) override;
    bool UsaEventos() override { return true; }

    // A saved or read count above this is refused.
    static constexpr int32_t kMaxEventos = 4096;

    std::vector<uint32_t> eventos;
    std::vector<uint8_t> vistos;
    uint8_t algunoOcurrido = 0;
    uint8_t necesariosTodos = 0;

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondInfoJug : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;

    int32_t infoJug = -1;
    // 0 CONSEGUIDO, 1 NO_CONSEGUIDO, 2 VISIBLE, -1 other.
    int32_t estado = -1;

protected:
    void ResetParametros() override { infoJug = estado = -1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichosEnBichos : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Resolve() override;
    void Resolve2() override { Resolve(); }
    void OlvidaBicho(const Bicho* b) override;
    void Evalua() override;

    int32_t lista = -1;
    char bicho[32] = {};
    uint8_t hayLista = 0;
    int32_t listaContenedores = -1;
    char contenedor[32] = {};
    uint8_t hayContenedores = 0;
    uint8_t necesarioTodos = 0;
    Bicho* objeto = nullptr;
    Bicho* objetoContenedor = nullptr;

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondTipoBichoEnBichos : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Resolve() override;
    void Resolve2() override;
    void OnInteraccion(Bicho* objeto, Bicho* receptor) override;
    void OnInteraccion2(Bicho* objeto, Bicho* poseedor) override;
    void OlvidaBicho(const Bicho* b) override;
    void Evalua() override;

    int32_t lista = -1;
    char bicho[32] = {};
    uint8_t hayLista = 0;
    uint8_t necesarioTodos = 0;
    uint32_t tipoBicho = 130;
    uint8_t sucio = 0;
    uint8_t cacheado = 0;
    Bicho* objeto = nullptr;

protected:
    void ResetParametros() override;
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;

private:
    void EvaluaCompleto();
};

class CondMisionNoAbortada : public Condicion {
public:
    void Evalua() override;
};

class CondBichosVivosGS : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Resolve() override;
    void Evalua() override;

    int32_t grupo = -1;
    int32_t cantidad = 0;
    uint8_t amordazadosSonMuertos = 0;
    // GRUPO_SCRIPT as read; not saved (the index is).
    char nombreGrupo[32] = {};

protected:
    void ResetParametros() override { grupo = -1, cantidad = 0, amordazadosSonMuertos = 0, nombreGrupo[0] = 0; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondBichoVacio : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Resolve() override;
    void Resolve2() override { Resolve(); }
    void OlvidaBicho(const Bicho* b) override;
    void Evalua() override;

    char bicho[32] = {};
    Bicho* objeto = nullptr;

protected:
    void ResetParametros() override { bicho[0] = 0, objeto = nullptr; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};

class CondLineaVisibilidad : public Condicion {
public:
    int Load(const NodoMsb* nodo) override;
    void Evalua() override;

    PosMundo pos1;
    PosMundo pos2;

protected:
    void ResetParametros() override { pos1 = pos2 = PosMundo{}; }
    bool SerializaBloque(int grabar, StreamGrabacion* s) override;
};
