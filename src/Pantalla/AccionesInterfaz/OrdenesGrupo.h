// Group orders: what an interface action is for one character, made for a selection of several. The
// MULTIPLE panel holds one of them as its current order; it names the cursor under the pointer and
// turns a mouse message into one order per selected character, each handed to the panel's
// OnOrdenBicho. One shared object per kind lives in the nine-entry table (index 0 stays empty).
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>
#include <vector>

class AreaFachada;
class Bicho;
class PoligonoSuelo;
class StreamGrabacion;
struct InfoPuntero;
struct MensajeRaton;
struct Orden;

// The selected characters, in the order the panel added them (at most ten).
using SeleccionGrupo = std::vector<Bicho*>;

class OrdenGrupo {
public:
    static constexpr int32_t kMaxBichos = 10;

    OrdenGrupo() = default;
    virtual ~OrdenGrupo() { listo = 0; }
    OrdenGrupo(const OrdenGrupo&) = delete;
    OrdenGrupo& operator=(const OrdenGrupo&) = delete;

    virtual void Desactiva() { listo = 0; }
    // Whether the order may act on the entity under the pointer for this selection.
    virtual bool IsAplicable(const Bicho*, const SeleccionGrupo*) const { return false; }
    virtual bool TestObjetivo(const AreaFachada*, const SeleccionGrupo*) const { return false; }
    virtual int32_t GetCursor(const InfoPuntero*, const SeleccionGrupo*) { return 0; }
    virtual void OnMueve(const MensajeRaton&, const SeleccionGrupo*) {}
    // A mouse message: gives the orders.
    virtual void OnRaton(const MensajeRaton&, const SeleccionGrupo*) {}
    virtual bool AceptaClicEnAliado() const { return false; }
    // Whether the panel drops its armed button after a right-button message.
    virtual bool TerminaConBotonDerecho() const { return true; }
    // The ready byte, then (when ready) the member's parameter block as raw bytes; 0, or 1 on a
    // short stream.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    int Init() {
        listo = 1;
        return 0;
    }
    bool IsListo() const { return listo != 0; }

    // Hands the order for one character to the active panel (the MULTIPLE panel while a group order
    // is in use); a type-0 order or no panel: nothing.
    static void DaOrdenBicho(const Orden& orden, Bicho* b);

protected:
    // The parameter block, field by field with no padding; none in the base.
    virtual void SerializaParametros(int, StreamGrabacion*) {}

    uint8_t listo = 0;
};

// The formation offsets: the layout for n characters is the n entries from n(n-1)/2.
constexpr int32_t kNumFormacion = 55;
extern const float TablaFormacion[kNumFormacion][2];

// 1: walk in formation; the right button stops (a posted character is told to leave its post).
class OrdenGrupoMover : public OrdenGrupo {
public:
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    bool TerminaConBotonDerecho() const override { return false; }
};

// 2: act on what lies under the pointer: a door, ladder, hiding place, interior door, vehicle or
// lift; swim; or walk in formation.
class OrdenGrupoActuar : public OrdenGrupo {
public:
    int Init(int32_t cursor, int32_t a, int32_t b, int32_t tipoSuelo, int32_t tipoParada, uint8_t botonDerecho);
    bool IsAplicable(const Bicho* objetivo, const SeleccionGrupo* sel) const override;
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    bool TerminaConBotonDerecho() const override { return param.botonDerecho != 0; }

    // The formation point f put on the floor for the character: from destination d on polygon p,
    // stopped where the straight move is blocked, with z from the polygon reached.
    static void AjustaPuntoFormacion(Bicho* b, const float d[3], PoligonoSuelo* p, const float f[3], int32_t modo,
                                     float out[3], PoligonoSuelo** poligono);
    // The walk of both formation members; mover: the walk's own rules (mode 4, swimmers, the dog).
    static void CaminaFormacion(const InfoPuntero& info, const SeleccionGrupo& sel, int32_t modificador, bool mover,
                                bool perro, int32_t tipoOrden);
    // The order for the entity (type, or 0) when the group acts on it; gives the special orders
    // (hiding, interior door, boarding) itself and then answers -1.
    int32_t OrdenParaBicho(Bicho* e, const SeleccionGrupo& sel, int32_t modificador) const;

    struct Parametros {
        int32_t cursor = 1;
        int32_t palabraA = 1, palabraB = 1;
        int32_t tipoSuelo = 20;
        int32_t tipoParada = 21;
        uint32_t mascaraObjetivo = 0;
        uint8_t botonDerecho = 1;
    } param;

protected:
    void SerializaParametros(int grabar, StreamGrabacion* s) override;
};

// 3: fire at the entity or the point; the pointer's moves aim; the right button watches the zone.
class OrdenGrupoDisparar : public OrdenGrupo {
public:
    bool IsAplicable(const Bicho* objetivo, const SeleccionGrupo* sel) const override;
    bool TestObjetivo(const AreaFachada* area, const SeleccionGrupo* sel) const override;
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnMueve(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    // A character that may aim with the weapon kind (1 pistol, 2 rifle with a clip).
    static bool PuedeApuntar(const Bicho* b, int32_t tipo);
};

// 4: riders drive, the others walk.
class OrdenGrupoVehiculo : public OrdenGrupo {
public:
    int Init(int32_t cursor, int32_t a, int32_t b, uint32_t mascara, uint8_t botonDerecho);
    bool IsAplicable(const Bicho* objetivo, const SeleccionGrupo* sel) const override;
    bool TestObjetivo(const AreaFachada* area, const SeleccionGrupo* sel) const override;
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    bool TerminaConBotonDerecho() const override { return param.botonDerecho != 0; }

    struct Parametros {
        int32_t cursor = 13;
        int32_t palabraA = 28, palabraB = 29;
        uint32_t mascaraObjetivo = 1;
        uint8_t botonDerecho = 0;
    } param;

protected:
    void SerializaParametros(int grabar, StreamGrabacion* s) override;
};

// 5: climb up or down (ladder, pole, wall, lift) by where the pointer is on screen.
class OrdenGrupoEscalar : public OrdenGrupo {
public:
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    // The host of the first selected character riding a lift; null for none.
    static Bicho* GetAscensor(const SeleccionGrupo& sel);
};

// 6: the driver drives, characters on foot walk, passengers do nothing.
class OrdenGrupoConducir : public OrdenGrupo {
public:
    int Init();
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    bool TerminaConBotonDerecho() const override { return param.botonDerecho != 0; }

    struct Parametros {
        int32_t cursor = 13;
        int32_t palabraA = 28, palabraB = 29;
        int32_t reservado = 0;
        uint8_t botonDerecho = 1;
    } param;

protected:
    void SerializaParametros(int grabar, StreamGrabacion* s) override;
};

// 7: gunners fire the vehicle's weapon, characters on foot their pistol.
class OrdenGrupoDispararPistola : public OrdenGrupo {
public:
    int Init();
    bool IsAplicable(const Bicho* objetivo, const SeleccionGrupo* sel) const override;
    bool TestObjetivo(const AreaFachada* area, const SeleccionGrupo* sel) const override;
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    bool TerminaConBotonDerecho() const override { return param.botonDerecho != 0; }

    struct Parametros {
        int32_t cursor = 23;
        uint8_t botonDerecho = 1;
    } param;

protected:
    void SerializaParametros(int grabar, StreamGrabacion* s) override;
};

// 8: the right button sets every qualifying character of the pointer's scenario watching the zone.
class OrdenGrupoVigilar : public OrdenGrupo {
public:
    int32_t GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) override;
    void OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) override;
    // A crowd character, or one whose weapon in hand is ready, allowed and loaded.
    static bool PuedeVigilar(const Bicho* b);
};

constexpr int32_t kNumOrdenesGrupo = 9;

// Builds the table once at start-up (members 1 to 8); 0, or the failing Init's result.
int InitOrdenesGrupo();
void FreeOrdenesGrupo();
// The object at the index; null for 0 and above 8.
OrdenGrupo* GetOrdenGrupo(uint32_t indice);
// Null does nothing (0); 1 for an index above 8; the previous object is not freed.
int SetOrdenGrupo(uint32_t indice, OrdenGrupo* orden);
