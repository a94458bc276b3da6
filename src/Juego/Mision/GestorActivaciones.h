// The record of flag changes of the floor polygons: the one road by which a mission changes its
// walkable geometry, kept so that a saved game can apply the changes again.
#pragma once

#include "utils/ListaEnlazada.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;

// What the path tools are told when a floor polygon changes, so that running paths are checked
// again. Unless another is set, the path tools themselves are told (Caminos/AvisosPathTool.h).
struct AvisosCaminos {
    virtual ~AvisosCaminos() = default;
    // Every path tool, of the bits that really changed.
    virtual void AvisaObjetoTodos(PoligonoSuelo*, uint32_t bits) { (void)bits; }
    // Every path tool, of a polygon that moved or changed shape.
    virtual void AvisaTodos(PoligonoSuelo*) {}
    // Every path tool, of a transfer door that changed.
    virtual void AvisaCambioTodos(const Bicho*) {}
    // Every path tool, of an entity on a polygon edge (a ladder) that changed.
    virtual void AvisaPuertaTodos(const Bicho*) {}
    // The path finder's trace counters start again.
    virtual void ResetContadoresCaminos() {}
};
AvisosCaminos& GetAvisosCaminos();
// Null goes back to telling the path tools.
void SetAvisosCaminos(AvisosCaminos* avisos);

class GestorActivaciones {
public:
    // Flags the load does not restore: occupants register again by themselves.
    static constexpr uint32_t kNoRestaurado = 0x400000;

    ~GestorActivaciones() { Clear(); }
    int Init();
    // Forgets every change and unloads.
    void Clear();
    void SetFlags(PoligonoSuelo* poligono, uint32_t mascara);
    void ClearFlags(PoligonoSuelo* poligono, uint32_t mascara);
    // A floor that moved: the viewer showing its scenario forgets its pick, the path tools are told.
    void AvisaCambioPoligono(PoligonoSuelo* poligono);
    // Gives every recorded polygon its recorded flags again, in the order made.
    void Aplica();
    int32_t GetNumCambios() const { return cambios.GetNumElementos(); }

    // The change list, then the polygons' use counters; a load applies the changes.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);
    int Serializa(int grabar, StreamGrabacion* s);
    // The floor polygons' use counters: 0, or 1 when a polygon reference fails.
    int SerializaSectores(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

private:
    struct Cambio {
        PoligonoSuelo* poligono = nullptr;
        uint32_t flags = 0;
    };
    void Registra(PoligonoSuelo* poligono);

    uint8_t cargado = 0;
    ListaEnlazada<Cambio*> cambios;
};

// The world's change record; null when no world or map managers are loaded.
GestorActivaciones* GetActivacionesMundo();
// Sets or clears flags of a floor polygon through the world's change record, so that a saved game
// applies them again; straight on the polygon when there is no record. A null polygon does nothing.
void PonFlagsPoligono(PoligonoSuelo* p, uint32_t bits);
void QuitaFlagsPoligono(PoligonoSuelo* p, uint32_t bits);
