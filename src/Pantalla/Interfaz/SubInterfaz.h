// The panel base of the in-game interface: the state every panel keeps (name, index in the items
// panel, armed and visible bytes, keyboard control, modifier modes) and its common saved block.
// Stand-in beyond that: the panels' own behaviour (items, faces, modes) is not built yet.
#pragma once

#include "Pantalla/Interfaz/GestorInterfaz.h"

#include <cstdint>

class AccionInterfaz;
class LoteOrdenes;
class StreamGrabacion;
struct Orden;

class SubInterfaz : public ElementoInterfaz {
public:
    // Clears the state, copies the name (null leaves it empty) and keeps the index; 0.
    int Init(uint32_t indice, const char* nombre);
    // Clears the state but the index and the set byte; before a load.
    void ResetEstado();

    // An order of the armed action; soltar 1 asks the panel to release the armed item after it.
    virtual void OnOrden(const Orden&, int32_t) {}
    // A button message for the current action; the panel's answer.
    virtual bool OnRaton(const MensajeRaton&) { return false; }
    // A pointer move: the current action is told and asked for the cursor, which the panel keeps.
    virtual void OnMueve(const MensajeRaton& m);
    virtual int32_t GetCursor() const { return cursorAccion; }
    virtual bool IsAplicable(const Bicho* b) const;
    virtual bool AceptaClicEnAliado() const;
    // The action the panel holds; null for none.
    virtual AccionInterfaz* GetAccion() const { return nullptr; }
    virtual void Show() { visible = 1; }
    virtual void Hide() { visible = 0; }
    virtual Bicho* GetBicho() const { return bicho; }
    virtual int32_t GetIndiceComando() const { return 0; }
    virtual void SetLoteOrdenes(LoteOrdenes* l) { lote = l; }
    virtual bool IsControlando() const { return teclado != 0; }
    virtual void MarcaVisto() { visto = 1; }
    // The common block: set byte (0 ends it), name, armed, visible, three reserved bytes, index,
    // keyboard, control B, seen. 0, or 1 when the stream failed.
    virtual int Serializa(int grabar, StreamGrabacion* s);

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
    // The cursor the current action last asked for.
    int32_t cursorAccion = 1;
};
