// A script group's own program: the command records compiled from its ORDENES list, the
// subroutine stack, and the walk over the commands that take no time.
#pragma once

#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Mision/CriterioSeleccion.h"
#include "Juego/Mundo/ReferenciasDatos.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class GrupoScript;
class NodoMsb;
class PoligonoSuelo;

enum : int32_t {
    CG_GOTO = 0,
    CG_GOSUB = 1,
    CG_ETIQUETA = 2,
    CG_COMENTARIO = 3,
    CG_RETURN = 4,
    CG_ESPERAR_TIEMPO = 5,
    CG_ESPERAR_INFINITO = 6,
    CG_ESPERAR_CONDICION = 7,
    CG_LANZAR_SCRIPT = 8,
    CG_FINALIZAR_SCRIPT = 9,
    CG_LANZAR_EVENTO = 10,
    CG_ON_GOTO = 11,
    CG_ON_GOSUB = 12,
    CG_FIN = 13,
    CG_BREAKPOINT = 14,
    CG_GLOG = 15,
    CG_ACTIVA_FLAGS = 16,
    CG_DESACTIVA_FLAGS = 17,
    CG_ENGANCHA_VISOR_EN_BICHO = 18,
    CG_CENTRA_VISOR_EN_POS = 19,
    CG_DESENGANCHA_VISOR = 20,
    CG_SET_FORMATO_VISORES = 21,
    CG_SET_ZOOM_VISOR = 22,
    CG_SET_NEXT_CAMARA_VISOR = 23,
    CG_SET_PREV_CAMARA_VISOR = 24,
    CG_SET_FLAG_INTENDENCIA = 25,
    CG_NOTIFICA_APLICACION = 26,
    CG_ELIMINA_ON_GOTOGOSUB = 27,
    kNumComandosGrupo = 28,
};

// The viewers as group programs drive them; the screen sets its implementation, and until then
// the viewer commands change nothing.
struct VisoresGrupo {
    virtual ~VisoresGrupo() = default;
    virtual void SetVisorPrincipal(int32_t) {}
    virtual void SetCamaraSigueBicho(int32_t, Bicho*) {}
    virtual void MoveCamaraA(int32_t, float, float) {}
    virtual void StopCamara(int32_t) {}
    virtual void SetLayout(int32_t) {}
    virtual void SetZoom(int32_t, float) {}
    virtual void VisorPrincipalSiguiente() {}
    virtual void VisorPrincipalAnterior() {}
};
// Never null.
VisoresGrupo& GetVisoresGrupo();
// Null goes back to the neutral viewers.
void SetVisoresGrupo(VisoresGrupo* visores);

class ComandoGrupo {
public:
    explicit ComandoGrupo(int32_t t) : tipo(t) {}
    virtual ~ComandoGrupo() = default;
    // Binds the names of its selection criterion.
    virtual int Resuelve() { return 0; }

    int32_t tipo;
};

// GOTO, GOSUB, ON_GOTO, ON_GOSUB.
class ComandoSaltoGrupo : public ComandoGrupo {
public:
    using ComandoGrupo::ComandoGrupo;
    char etiqueta[32] = {};
    int32_t destino = -1;
    std::unique_ptr<CondicionGrupo> condicion;
};

// ":", GLOG, SET_FLAG_INTENDENCIA, NOTIFICA_APLICACION, ELIMINA_ON_GOTOGOSUB.
class ComandoTextoGrupo : public ComandoGrupo {
public:
    using ComandoGrupo::ComandoGrupo;
    char texto[32] = {};
};

class ComandoEsperaGrupo : public ComandoGrupo {
public:
    using ComandoGrupo::ComandoGrupo;
    int32_t ticks = 0;
    // ESPERAR_CONDICION.
    std::unique_ptr<CondicionGrupo> condicion;
};

// LANZAR_SCRIPT and FINALIZAR_SCRIPT.
class ComandoScriptGrupo : public ComandoGrupo {
public:
    using ComandoGrupo::ComandoGrupo;
    int Resuelve() override { return criterio ? criterio->Resuelve() : 0; }
    int32_t script = -1;
    uint8_t usarCriselbiScriptSino = 0;
    uint8_t aTodaCosta = 0;
    std::unique_ptr<CriterioSeleccion> criterio;
};

// LANZAR_EVENTO, ACTIVA_FLAGS, DESACTIVA_FLAGS: a code or a mask.
class ComandoValorGrupo : public ComandoGrupo {
public:
    using ComandoGrupo::ComandoGrupo;
    uint32_t valor = 0;
};

// The viewer commands.
class ComandoVisorGrupo : public ComandoGrupo {
public:
    using ComandoGrupo::ComandoGrupo;
    // The creature by name, found again in a loaded game's world (one gone leaves none).
    int Resuelve() override {
        bicho.Resolve();
        return 0;
    }
    int32_t visor = 0;
    RefNombreBicho bicho;
    float posicion[3] = {};
    PoligonoSuelo* poligono = nullptr;
    int32_t formato = 0;
    float zoom = 0.0f;
};

class ProgramaGrupo {
public:
    static constexpr int32_t kMaxPila = 10;
    // Instant commands one walk may pass before the program is taken as running away.
    static constexpr int32_t kMaxPasosInstantaneos = 65536;

    // 0 on success, 1 on any error (named on standard error).
    int Load(GrupoScript* grupoNuevo, const NodoMsb* nodo, const char* nombreGrupo = nullptr);
    void Free();
    int Resuelve();

    // The first command from i on that the group handles itself; -1 when the walk passes
    // kMaxPasosInstantaneos instant commands (the group then fails).
    int32_t Avanza(int32_t i);
    int32_t Siguiente(int32_t i);
    // Dropped when the stack is full.
    void Push(int32_t i);
    // The top index; the bottom entry, left in place, when the stack is empty.
    int32_t Pop();
    // For an ON_GOSUB pushes retorno; the command's target.
    int32_t ActivaOn(int32_t i, int32_t retorno);

    int32_t GetNumOrdenes() const { return int32_t(ordenes.size()); }
    // -1 outside the program.
    int32_t GetTipo(int32_t i) const;
    int32_t GetTicks(int32_t i) const;
    uint32_t GetEvento(int32_t i) const;
    int32_t GetScript(int32_t i) const;
    CriterioSeleccion* GetCriterio(int32_t i) const;
    bool GetUsarCriselbiScriptSino(int32_t i) const;
    bool GetATodaCosta(int32_t i) const;
    CondicionGrupo* GetCondicion(int32_t i) const;
    int32_t GetDestino(int32_t i) const;
    uint32_t GetFlags(int32_t i) const;
    // Empty for a command without text.
    const char* GetTexto(int32_t i) const;
    // The label a jump names; empty for any other command.
    const char* GetEtiqueta(int32_t i) const;
    bool EsSalto(int32_t i) const;
    bool EsEspera(int32_t i) const;

    uint8_t cargado = 0;
    int32_t contadorDisparosMata = 0;
    int32_t pila[kMaxPila] = {};
    int32_t profundidad = 0;
    std::vector<std::unique_ptr<ComandoGrupo>> ordenes;
    GrupoScript* grupo = nullptr;
    char nombre[32] = {};

private:
    int CompilaComando(const NodoMsb* lista, int32_t desde, int32_t hasta, int32_t indice);
    ComandoGrupo* Get(int32_t i) const;
};

// The word of a command id; "DESCONOCIDO" outside the table.
const char* NombreComandoGrupo(int32_t tipo);
