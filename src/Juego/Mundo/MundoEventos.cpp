// The world's records of coming explosions: danger areas that the throwers register and drop.
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <climits>
#include <vector>

// Keeps a list of danger records, each known to its owner by the key returned on adding it. Keys
// are never negative, so -1 can report a missing polygon or position. The list and the key counter
// are saved together, which lets restored records keep their keys while new ones go on from the
// saved count.
int32_t Mundo::AddEventoMundo(int32_t escenario, PoligonoSuelo* poligono, const float pos[3], float radio,
                              int32_t valor) {
    if (!poligono || !pos) return -1;
    EventoMundo e;
    e.clave = siguienteEventoMundo;
    // The keys go on counting; past the last one they start again from 0.
    siguienteEventoMundo = siguienteEventoMundo == INT32_MAX ? 0 : siguienteEventoMundo + 1;
    e.escenario = escenario;
    for (int i = 0; i < 3; i++) e.pos[i] = pos[i];
    e.poligono = poligono;
    e.radio = radio;
    e.valor = valor;
    eventosMundo.push_back(e);
    return e.clave;
}

// A key with no record, such as the -1 of a refused addition, removes nothing.
void Mundo::QuitaEventoMundo(int32_t clave) {
    eventosMundo.erase(std::remove_if(eventosMundo.begin(), eventosMundo.end(),
                                      [clave](const EventoMundo& e) { return e.clave == clave; }),
                       eventosMundo.end());
}

int Mundo::SerializaEventosMundo(int grabar, StreamGrabacion* s) {
    using namespace grabacion_mundo;
    if (!s) return 1;
    // Reading fills local copies of the counter and the list. They replace the world's own only
    // after the last record has been read, so a failed read leaves both as they were.
    int32_t siguiente = siguienteEventoMundo;
    s->SerializaInt32(grabar, siguiente);
    if (s->HayError()) return 1;
    if (!grabar && siguiente < 0) return Falla(s, "saved explosion record counter out of range");
    int32_t n = int32_t(eventosMundo.size());
    // Key, scenario, three floats, a polygon reference of 8 bytes, radius and value.
    if (!Cuenta(grabar, s, n, 36)) return 1;
    std::vector<EventoMundo> lista = grabar ? eventosMundo : std::vector<EventoMundo>(size_t(n));
    for (EventoMundo& e : lista) {
        s->SerializaInt32(grabar, e.clave);
        s->SerializaInt32(grabar, e.escenario);
        for (float& v : e.pos) s->SerializaFloat(grabar, v);
        if (SerializaRefSector(grabar, e.poligono, s)) return 1;
        s->SerializaFloat(grabar, e.radio);
        s->SerializaInt32(grabar, e.valor);
        if (s->HayError()) return 1;
        // Adding never makes a record without a polygon or with a negative key, so such a one in a
        // save is rejected.
        if (!grabar && (e.clave < 0 || !e.poligono)) return Falla(s, "saved explosion record without key or polygon");
    }
    if (!grabar) {
        eventosMundo.swap(lista);
        siguienteEventoMundo = siguiente;
    }
    return 0;
}
