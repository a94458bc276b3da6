// The routes of one patrolling owner: its RUTAS list with the default route, and the cursors the
// owner keeps over them (set, advanced, reversed and saved here).
#pragma once

#include "Juego/Rutas/Ruta.h"

#include <cstdint>
#include <memory>

class Bicho;
class NodoMsb;
class StreamGrabacion;

// A route and a position in it; {route, -1, +1, 0} is the start (the first advance reaches step 0).
struct EstadoRuta : PosicionRuta {
    Ruta* ruta = nullptr;
};

class BancoRutas {
public:
    BancoRutas() = default;
    ~BancoRutas() { Libera(); }
    BancoRutas(const BancoRutas&) = delete;
    BancoRutas& operator=(const BancoRutas&) = delete;

    // No routes, no default route, no route set from outside.
    void Init();
    // Reads RUTA_POR_DEFECTO and RUTAS; the cursor starts on the default route (none without
    // routes). 0 on success; 1 without a node (the bank then counts as read), without routes or
    // when a route fails, which frees them all.
    int Load(const NodoMsb* nodo, EstadoRuta& cursor);
    // Frees the routes when the bank was read. Libera does it regardless.
    void Vacia();
    void Libera();

    // The route of exactly that name (letter case counts); the cursor goes to its start unless it
    // already follows it. 0 when found, 1 with the cursor untouched.
    int FindRuta(const char* nombre, EstadoRuta& cursor);
    // The same for the route the cursor's route names to follow at its end.
    int SigueRutaAlFinal(EstadoRuta& cursor);
    // The same for the first route whose four-letter name has that code.
    int FindRutaPorCodigo(int32_t codigo, EstadoRuta& cursor);
    // The same for the route bound to an entity: the first whose name is the entity's token (any
    // case). 1 without an entity or a token.
    int FindRutaDe(const Bicho* b, EstadoRuta& cursor);
    // The start of a route from anywhere (the mission's routes too); saved cursors then resolve
    // through the mission's routes.
    void SetCursor(Ruta* ruta, EstadoRuta& cursor);
    // The start of the default route; saved cursors then resolve through this bank.
    void GetCursorDefecto(EstadoRuta& cursor);
    // The cursor's route's advance code; a cursor without route stays and reports it is stopped.
    int AvanzaCursor(EstadoRuta& cursor) const;
    // Turns the cursor back: the step moves against the old direction, kept within the route.
    void InvierteCursor(EstadoRuta& cursor) const;

    // 32 bytes: the default route's name; loading takes the last route of that name (any case).
    int Serializa(int grabar, StreamGrabacion* s);
    // The whole bank: the read byte (nothing more when 0), the route count, the routes' presence
    // word and, when set, each route's own block, the set-from-outside byte, then the default
    // route's name. A load that does not hold leaves the bank empty. 0 or 1.
    int SerializaRutas(int grabar, StreamGrabacion* s);
    // 32 bytes: the cursor's route's name, looked up on load in the mission's routes when the
    // route was set from outside, else in this bank (the last of that name, any case).
    int SerializaCursor(int grabar, StreamGrabacion* s, EstadoRuta& cursor);

    static constexpr int32_t kMaxRutas = 256;

    int32_t GetNumRutas() const { return numRutas; }
    Ruta* GetRuta(int32_t i) const { return i >= 0 && i < numRutas ? &rutas[size_t(i)] : nullptr; }
    Ruta* GetRutaDefecto() const { return rutaDefecto; }

    uint8_t inicializado = 0;
    uint8_t rutaFijada = 0;

private:
    // The last route whose name equals the text in any case; null for an empty text.
    Ruta* FindUltimaSinCaso(const char* nombre) const;
    static void PonAlInicio(Ruta* ruta, EstadoRuta& cursor);

    std::unique_ptr<Ruta[]> rutas;
    int32_t numRutas = 0;
    Ruta* rutaDefecto = nullptr;
};
