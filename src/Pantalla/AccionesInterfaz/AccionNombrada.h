// Item entries: the buttons of a character panel. An entry gives an order at once, arms an
// interface action (or, for the MULTIPLE panel, a group order) while it stays pressed, or gives one
// order on press and another on release. The single-character entries act on the character the
// panel hands them; the group entries on the selection of the panel that owns them.
#pragma once

#include <cstdint>

class Bicho;
class StreamGrabacion;
class SubInterfaz;

// Whether a release order may be given in that physical state: not while climbing, on a cable,
// swimming, diving, in a compartment, falling, jumping, on ladders or walls, on a parachute...
bool PermiteOrdenAlSoltar(uint32_t estadoFisico);

class AccionNombrada {
public:
    static constexpr int32_t kLargoNombre = 100;

    AccionNombrada() = default;
    virtual ~AccionNombrada() { valida = 0; }
    AccionNombrada(const AccionNombrada&) = delete;
    AccionNombrada& operator=(const AccionNombrada&) = delete;

    // Clears the valid byte; its old value.
    virtual uint8_t Libera() {
        uint8_t v = valida;
        valida = 0;
        return v;
    }
    virtual void Pulsa(Bicho*) {}
    virtual void Suelta(Bicho*) {}
    // What the panel arms while the entry stays pressed.
    virtual int32_t GetIndiceAccion() const { return 1; }
    // Valid byte, then when valid: pressed, name (100), two zero bytes, item id, element id, and the
    // class's own words. 0, or 1 when the stream failed.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // 0 with both numbers non-zero (the entry is valid); else 1 and the entry stays invalid.
    int Init(const char* nombre, int32_t id, int32_t elemento);

    uint8_t valida = 0;
    uint8_t pulsada = 0;
    char nombre[kLargoNombre] = {};
    int32_t id = 0;
    int32_t elemento = 0;

protected:
    // Gives the order through the interface's active panel; a character and a type are needed.
    static void DaOrden(Bicho* b, int32_t tipo);
    static void DaOrdenAlSoltar(Bicho* b, int32_t tipo);
    // The class's own words, saved after the common part.
    int SerializaPalabras(int grabar, StreamGrabacion* s, int32_t* palabras, int32_t n);
    virtual void VaciaPalabras() {}
};

class AccionNombradaOrden : public AccionNombrada {
public:
    int Init(const char* nombre, int32_t id, int32_t elemento, int32_t orden);
    // Gives the order (the drop order names the held entity of the entry's kind), then releases.
    void Pulsa(Bicho* b) override;
    void Suelta(Bicho*) override { pulsada = 0; }
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The entity type the drop order looks for among the character's contents; 0 for none.
    static uint32_t GetTipoSoltable(int32_t idItem);

    int32_t tipoOrden = 0;

protected:
    void VaciaPalabras() override { tipoOrden = 0; }
};

class AccionNombradaAccion : public AccionNombrada {
public:
    int Init(const char* nombre, int32_t id, int32_t elemento, int32_t accion, int32_t ordenSoltar);
    void Pulsa(Bicho*) override { pulsada = 1; }
    void Suelta(Bicho* b) override;
    int32_t GetIndiceAccion() const override { return indiceAccion; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t indiceAccion = 0;
    int32_t ordenSoltar = 0;

protected:
    void VaciaPalabras() override { indiceAccion = ordenSoltar = 0; }
};

class AccionNombradaConmuta : public AccionNombrada {
public:
    int Init(const char* nombre, int32_t id, int32_t elemento, int32_t ordenPulsar, int32_t ordenSoltar,
             int32_t accion);
    void Pulsa(Bicho* b) override;
    void Suelta(Bicho* b) override;
    int32_t GetIndiceAccion() const override { return indiceAccion; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t ordenPulsar = 0;
    int32_t ordenSoltar = 0;
    int32_t indiceAccion = 0;

protected:
    void VaciaPalabras() override { ordenPulsar = ordenSoltar = indiceAccion = 0; }
};

// The group entries. The owning panel is not saved: it sets itself after the entry has loaded.
class AccionNombradaB {
public:
    AccionNombradaB() = default;
    virtual ~AccionNombradaB() { valida = 0; }
    AccionNombradaB(const AccionNombradaB&) = delete;
    AccionNombradaB& operator=(const AccionNombradaB&) = delete;

    virtual uint8_t Libera() {
        uint8_t v = valida;
        valida = 0;
        return v;
    }
    virtual void Pulsa() {}
    virtual void Suelta() {}
    virtual int32_t GetIndiceAccion() const { return 1; }
    // Valid byte, then when valid: pressed, name (100), item id, element id and the class's words.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    int Init(SubInterfaz* panel, const char* nombre, int32_t id, int32_t elemento);

    uint8_t valida = 0;
    uint8_t pulsada = 0;
    char nombre[AccionNombrada::kLargoNombre] = {};
    SubInterfaz* panel = nullptr;
    int32_t id = 0;
    int32_t elemento = 0;

protected:
    int SerializaPalabras(int grabar, StreamGrabacion* s, int32_t* palabras, int32_t n);
    virtual void VaciaPalabras() {}
    void DaOrdenAlPanel(int32_t tipo);
};

class AccionNombradaBOrden : public AccionNombradaB {
public:
    int Init(SubInterfaz* panel, const char* nombre, int32_t id, int32_t elemento, int32_t orden);
    // Each free selected character gets the order; crouch-or-stand is decided for the group.
    void Pulsa() override;
    void Suelta() override { pulsada = 0; }
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Crouch unless more than half of the group but the dog is crouched or lying; a tie stands up.
    static int32_t DecideAgachaLevanta(const SubInterfaz* panel);

    int32_t tipoOrden = 0;

protected:
    void VaciaPalabras() override { tipoOrden = 0; }
};

class AccionNombradaBAccion : public AccionNombradaB {
public:
    int Init(SubInterfaz* panel, const char* nombre, int32_t id, int32_t elemento, int32_t ordenGrupo,
             int32_t ordenSoltar);
    void Pulsa() override { pulsada = 1; }
    void Suelta() override;
    int32_t GetIndiceAccion() const override { return indiceOrdenGrupo; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t indiceOrdenGrupo = 0;
    int32_t ordenSoltar = 0;

protected:
    void VaciaPalabras() override { indiceOrdenGrupo = ordenSoltar = 0; }
};

class AccionNombradaBConmuta : public AccionNombradaB {
public:
    int Init(SubInterfaz* panel, const char* nombre, int32_t id, int32_t elemento, int32_t ordenPulsar,
             int32_t ordenSoltar, int32_t ordenGrupo);
    void Pulsa() override;
    void Suelta() override;
    int32_t GetIndiceAccion() const override { return indiceOrdenGrupo; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t ordenPulsar = 0;
    int32_t ordenSoltar = 0;
    int32_t indiceOrdenGrupo = 0;

protected:
    void VaciaPalabras() override { ordenPulsar = ordenSoltar = indiceOrdenGrupo = 0; }
};
