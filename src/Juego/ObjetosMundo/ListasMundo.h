// The world's door registers: the doors whose edges the world closed (ListaMundoC), the doors held
// in their floor polygon's door slot (ListaMundoA) and the entities registered per floor polygon
// (ListaMundoB). Each refuses additions while it is being walked.
#pragma once

#include "utils/ListaEnlazada.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class PoligonoSuelo;

class ListaMundoC {
public:
    // Lets go without touching the doors, which may be gone already.
    ~ListaMundoC() { lista.Vacia(); }
    // Empties the list and makes it active; 0.
    int Init();
    // Opens the listed doors' edges, so that none keeps a door, and empties the list.
    void Release();
    // Closes the door's edges and lists it; false when one of its edges is closed already.
    bool CierraPuerta(Bicho* puerta);
    // Unlists the door and opens its edges when both are closed; true when they were opened.
    bool AbrePuerta(Bicho* puerta);
    bool Contiene(Bicho* puerta) const;
    int32_t GetNumElementos() const { return lista.GetNumElementos() + int32_t(pendientes.size()); }
    int SerializaEnMundo(int grabar, StreamGrabacion* s);
    // The list walked, locked against additions (tests and the world's passes).
    ListaEnlazada<Bicho*>& GetLista() { return lista; }

private:
    // Lists the ladders closed while the list was walked.
    void Incorpora();

    uint8_t activo = 0;
    ListaEnlazada<Bicho*> lista;
    std::vector<Bicho*> pendientes;
};

class ListaMundoA {
public:
    ~ListaMundoA() { lista.Vacia(); }
    int Init();
    // Clears the door slots of the listed doors and empties the list; before the doors go.
    void Release();
    // Lists the door and writes it in its floor polygon's door slot; false without a polygon, with
    // the slot taken or while the list is walked.
    bool AddPuerta(Bicho* puerta);
    // Frees the slot and unlists the door, when it is the one in its polygon's slot.
    bool QuitaPuerta(Bicho* puerta);
    // Writes every listed door back in its polygon's slot (after a load).
    void Reenlaza();
    int32_t GetNumElementos() const { return lista.GetNumElementos(); }
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

private:
    uint8_t activo = 0;
    ListaEnlazada<Bicho*> lista;
};

class ListaMundoB {
public:
    ~ListaMundoB() { Release(); }
    int Init();
    void Release();
    // Registers the entity on the polygon; false when inactive, an argument is null, the list is
    // walked or an entity of the same token is on that polygon already.
    bool Add(PoligonoSuelo* poligono, Bicho* b);
    // Takes off the polygon the first entity of the same token; true when one went.
    bool Quita(PoligonoSuelo* poligono, Bicho* b);
    // The entities registered on the polygon; null when it has no record.
    ListaEnlazada<Bicho*>* Find(const PoligonoSuelo* poligono);
    int32_t GetNumRegistros() const { return registros.GetNumElementos(); }
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

private:
    struct Registro {
        PoligonoSuelo* poligono = nullptr;
        ListaEnlazada<Bicho*> bichos;
    };
    Registro* FindRegistro(const PoligonoSuelo* poligono) const;
    int SerializaEntrada(int grabar, Registro& r, StreamGrabacion* s);

    uint8_t activo = 0;
    ListaEnlazada<Registro*> registros;
};
