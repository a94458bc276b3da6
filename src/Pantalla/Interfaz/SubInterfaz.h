// The panel base of the in-game interface: the state every panel keeps (name, index in the items
// panel, armed and visible bytes, keyboard control, modifier modes), the virtual operations the
// interface calls on a panel with their default answers, the element requests a panel writes for
// the items panel, and its common saved block.
#pragma once

#include "Pantalla/Interfaz/ElementoPanel.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"

#include <cstdint>
#include <vector>

class AccionInterfaz;
class AreaFachada;
class LoteOrdenes;
class StreamGrabacion;
struct InfoPuntero;
struct Orden;

// What a panel reports for the selected character's face.
struct EstadoCara {
    int32_t clave = 0;
    int32_t secuenciaBase = 0;
    int32_t secuenciaEvento = 0;
    int32_t indiceSecuencia = 0;
    uint8_t byteBase = 0;
    uint8_t byteUnaVez = 0;
    int32_t retardoMinimo = 0;
    int32_t largoEvento = 0;
};

// What a panel keeps to follow its character through scenario changes: the followed scenario (-1
// for none), the armed byte, and the delayed focus (byte, countdown in ticks, scenario).
struct EstadoSeguimiento {
    int32_t escenario = -1;
    uint8_t armado = 0;
    uint8_t retardado = 0;
    int32_t cuenta = 0;
    int32_t escenarioRetardo = -1;
};

// How a panel takes the follow step.
struct ReglasSeguimiento {
    // The movement marks (fell into water, moved by a transition) take part.
    bool marcas = true;
    // The panel flashes when the parent scenario changes or a mark moves the view.
    bool destella = true;
    // Riding an inter-scenario lift arms the follow at once.
    bool ascensorArma = false;
    // The followed scenario becomes the character's own, and only when the view could follow;
    // otherwise it becomes the parent of the character's scenario.
    bool escenarioPropio = false;
};

class SubInterfaz : public ElementoInterfaz {
public:
    static constexpr int32_t kTicksRetardo = 27;

    // The common scenario follow for the panel's character b: when it changed scenario through a
    // lift, a door or window, a passage or a movement mark and the main viewer showed where it came
    // from, the view goes with it and the new scenario is marked.
    void SigueEscenario(Bicho* b, EstadoSeguimiento& e, const ReglasSeguimiento& r);
    // Marks the scenario through the panel's interface (the game screen's without one).
    void MarcaEscenarioPanel(int32_t escenario) const;

    static constexpr int32_t kMaxElementos = 64;

    // Clears the state (not mode C), copies the name (null leaves it empty), keeps the index and
    // sets the set byte; 0.
    int Init(uint32_t indice, const char* nombre);
    // Clears the state but the index, the set byte and mode C; before a load.
    void ResetEstado();

    ~SubInterfaz() override { puesto = 0; }
    virtual void Libera() { puesto = 0; }
    // Once per tick on the active panel.
    virtual void Update() {}
    virtual void SetLoteOrdenes(LoteOrdenes* l) { lote = l; }
    // Given a body by no panel.
    virtual void OnAviso(int32_t) {}
    // A button message for the current action; the panel's answer.
    virtual bool OnRaton(const MensajeRaton&) { return false; }
    // A pointer move: the current action is told and asked for the cursor, which the panel keeps.
    virtual void OnMueve(const MensajeRaton& m);
    // One of the panel's elements was clicked in the items panel.
    virtual void OnElemento(int32_t) {}
    virtual void OnElementoSecundario(int32_t, int32_t) {}
    virtual int32_t GetCursor() const { return cursorAccion; }
    virtual bool IsAplicable(const Bicho* b) const;
    virtual bool TestObjetivo(const AreaFachada* area) const;
    virtual bool AceptaClicEnAliado() const;
    virtual bool PreguntaAccionB() const;
    // Appends the panel's element requests; the base writes a count of 0.
    virtual void GetElementos(int32_t& cuenta, ElementoPanel* elementos) { cuenta = 0, (void)elementos; }
    virtual Bicho* GetBicho() const { return bicho; }
    virtual const std::vector<Bicho*>* GetListaBichos() const { return nullptr; }
    virtual int32_t GetIndiceComando() const { return 0; }
    virtual const void* GetListaItems() const { return nullptr; }
    // An order of the armed action; soltar 1 asks the panel to release the armed item after it.
    virtual void OnOrden(const Orden&, int32_t) {}
    // An order for one character of the panel (group orders).
    virtual void OnOrdenBicho(const Orden&, Bicho*) {}
    virtual bool IsControlando() const { return teclado != 0 || controlB != 0; }
    virtual void Show() { visible = 1; }
    virtual void Hide() { visible = 0; }
    virtual void TransicionZoom() {}
    virtual void MarcaIndicadores() {}
    virtual void QuitaIndicadores() {}
    virtual void Destella() {}
    virtual void MarcaVisto() { visto = 1; }
    virtual void Suelta() {}
    // The interface's modifier bytes, each tick. recalcula: the member may choose its default
    // action again and ask it for a cursor for the pointer record.
    virtual void SetModoA(uint8_t m, bool, const InfoPuntero*) { modoA = m; }
    virtual void SetModoB(uint8_t m, bool, const InfoPuntero*) { modoB = m; }
    virtual void SetModoC(uint8_t m, bool, const InfoPuntero*) { modoC = m; }
    virtual void RevisaTeclado() {}
    virtual void ActivaZoom() {}
    virtual void RestauraZoom() {}
    virtual bool GetTextoInfo(int32_t, int32_t, int32_t, int32_t, int32_t) const { return false; }
    virtual void OnVisorAbierto(int32_t) {}
    virtual void PurgaMuertos() {}
    virtual void GuardaAngulosCamara() {}
    // The kept view angles (turn, tilt); null for none.
    virtual const float* GetAngulosCamara() const { return nullptr; }
    virtual int32_t& GetDesvioGiro(int32_t& d) const { return d = 0; }
    virtual int32_t& GetDesvioInclinacion(int32_t& d) const { return d = 0; }
    virtual void SetSeguimiento(uint8_t) {}
    virtual bool GetSeguimientoForzado() const { return false; }
    virtual void TickEventoCamara() {}
    // Every member reports its own; the base leaves the record as it is.
    virtual void GetEstadoCara(EstadoCara&) const {}
    // The common block: set byte (0 ends it), name, armed, visible, three reserved bytes, index,
    // keyboard, control B, seen. 0, or 1 when the stream failed.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // The action the panel holds; null for none.
    virtual AccionInterfaz* GetAccion() const { return nullptr; }

    // Registers an element of the panel's page from that owner list of the items panel's file
    // through the interface; 0 when there is no interface. Non-zero on failure.
    int RegistraElemento(int32_t dueno, int32_t idElemento);
    // Registers the whole page again as its initialisation did (a loaded panel); the base has none.
    virtual void RegistraPagina() {}

    static constexpr int32_t kBytesBloqueComun = 1 + 40 + 14 + 1;

    uint8_t puesto = 0;
    int32_t armado = 0;
    uint8_t visible = 0;
    uint32_t indice = 0;
    uint8_t teclado = 0;
    uint8_t controlB = 0;
    uint8_t modoA = 0, modoB = 0, modoC = 0;
    uint8_t visto = 0;
    LoteOrdenes* lote = nullptr;
    // The interface the panel registers its elements with; null for none.
    GestorInterfaz* gestor = nullptr;
    // The cursor the current action last asked for.
    int32_t cursorAccion = 1;
};

// Turns the flash highlight off on every entity of the world, then on the character of every
// MOCHILA panel of the interface.
void ApagaDestellosBichos(const GestorInterfaz* gestor);
