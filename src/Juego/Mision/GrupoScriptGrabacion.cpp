// The saved form of a script group. The definitions come from the mission file; the save holds the
// run-time state, which a load checks against them.
#include "Juego/Mision/GrupoScript.h"

#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// A name as a zero-padded 32-byte field.
void SerializaNombreGrupo(int grabar, char (&nombre)[32], StreamGrabacion* s) {
    if (grabar) {
        // Saving goes through a zeroed copy of at most 31 bytes, so the bytes after the name's end
        // are written as zeros and not as whatever the array held.
        char fijo[32] = {};
        std::memcpy(fijo, nombre, strnlen(nombre, 31));
        s->Serializa(1, fijo, 32);
    } else {
        s->Serializa(0, nombre, 32);
        // The last byte is forced to zero, so a field filled to the end still ends as a string for
        // the name comparison that follows.
        nombre[31] = 0;
    }
}

bool FallaGrupo(StreamGrabacion* s, const char* mensaje) {
    // Keeps the first error already on the stream. The result is true in either case, so returning
    // it gives 1 from the int functions.
    if (!s->HayError()) s->MarcaError(mensaje);
    return true;
}

bool EsManejadorOn(const ProgramaGrupo& p, int32_t c) {
    const int32_t tipo = p.GetTipo(c);
    return tipo == CG_ON_GOTO || tipo == CG_ON_GOSUB;
}

// A request's parameters: a presence word, then a variable holding only the list.
int SerializaArgumentos(int grabar, std::shared_ptr<ListaValoresScript>& argumentos, StreamGrabacion* s) {
    uint32_t presente = argumentos ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (!grabar && presente > 1) return FallaGrupo(s, "script group: a saved request's parameter word is not 0 or 1");
    // The old list goes before the early return below, so a request saved without parameters loads
    // with a null pointer.
    if (!grabar) argumentos.reset();
    if (!presente) return 0;
    // The list travels inside a temporary variable. Saving fills it with a copy and leaves the
    // request's shared list as it is; loading moves the list out into a new shared pointer.
    Variable v;
    if (grabar) {
        v.lista = std::make_unique<ListaValoresScript>();
        v.lista->tipo = argumentos->tipo;
        v.lista->Copia(*argumentos);
    }
    if (v.Serializa(grabar, s)) return 1;
    if (!grabar) {
        if (v.valor || !v.lista) return FallaGrupo(s, "script group: a saved request's parameters are no list");
        argumentos = std::shared_ptr<ListaValoresScript>(std::move(v.lista));
    }
    return 0;
}

} // namespace

// Saving and loading make the same calls in the same order, and that order is the format: 8 state
// bytes, a 32-byte name and ten 4-byte words make the 80-byte block. The block goes through local
// copies, so a load changes its fields only once the checks pass. It must run before Serializa,
// which uses the command, the wait and the handlers restored here.
int GrupoScript::SerializaBloque(int grabar, StreamGrabacion* s) {
    uint8_t estado[8] = {cargado, valido, iniciado, esperando, terminado, fallido, pasoSiguiente, refrescarMiembros};
    char nombreFijo[32] = {};
    std::memcpy(nombreFijo, nombre.c_str(), strnlen(nombre.c_str(), 31));
    int32_t comando = comandoActual, numScripts = GetNumScripts(), numOn = numManejadores, limpio = 0, indice = numero;
    int32_t ticks = ticksEspera, mata = contadorMata, espera = tipoEspera;
    uint32_t flags = flagsEstado, publicos = flagsPublicos;
    s->Serializa(grabar, estado, 8);
    SerializaNombreGrupo(grabar, nombreFijo, s);
    s->SerializaInt32(grabar, comando);
    s->SerializaInt32(grabar, numScripts);
    s->SerializaInt32(grabar, numOn);
    s->SerializaInt32(grabar, limpio);
    s->SerializaInt32(grabar, indice);
    s->SerializaInt32(grabar, ticks);
    s->SerializaInt32(grabar, mata);
    s->SerializaUint32(grabar, flags);
    s->SerializaUint32(grabar, publicos);
    s->SerializaInt32(grabar, espera);
    if (s->HayError()) return 1;
    if (!grabar) {
        const int32_t numOrdenes = programa.GetNumOrdenes();
        // The group must already be read from the mission: its name in any letter case, its number
        // and its script count identify it.
        if (!IgualTextoSinCaso(nombreFijo, nombre.c_str()) || indice != numero || numScripts != GetNumScripts())
            return FallaGrupo(s, "script group: the saved group is not the mission's");
        // Command 0 is accepted even when the program has no orders, where 0 >= 0 alone would
        // refuse it.
        if (numOn < 0 || numOn > kMaxManejadores || espera < -1 || espera > 2 || comando < 0 ||
            (comando >= numOrdenes && comando != 0))
            return FallaGrupo(s, "script group: saved state out of range");
        for (int i = 0; i < 8; i++) estado[i] = estado[i] ? 1 : 0;
        cargado = estado[0], valido = estado[1], iniciado = estado[2], esperando = estado[3];
        terminado = estado[4], fallido = estado[5], pasoSiguiente = estado[6], refrescarMiembros = estado[7];
        comandoActual = comando, numManejadores = numOn, ticksEspera = ticks, contadorMata = mata;
        flagsEstado = flags, flagsPublicos = publicos, tipoEspera = espera;
        // The pointer is not saved; Serializa finds the condition again from comandoActual when
        // the wait is of type 2.
        condicionEspera = nullptr;
    }

    int32_t numPeticiones = int32_t(peticiones.size());
    s->SerializaInt32(grabar, numPeticiones);
    if (s->HayError()) return 1;
    if (!grabar) {
        // 89 is the smallest saved request: 4 + 4 + 4 + 32 + 4 + 1 bytes, then 32 + 4 for the
        // repeated name and kind and 4 for the parameter word. Ten requests thus need 890 bytes
        // left, checked before the vector grows.
        if (numPeticiones < 0 || numPeticiones > kMaxPeticionesGuardadas ||
            int64_t(numPeticiones) * 89 > s->GetRestante())
            return FallaGrupo(s, "script group: saved request count out of range");
        peticiones.assign(size_t(numPeticiones), PeticionGrupo());
    }
    for (PeticionGrupo& p : peticiones) {
        // On load these two words are read only to keep the place in the stream;
        // ResuelveRestaurados binds the member later.
        uint32_t hayBicho = p.miembro.bicho ? 1 : 0, hayEnte = p.miembro.ente ? 1 : 0;
        s->SerializaInt32(grabar, p.numScript);
        s->SerializaUint32(grabar, hayBicho);
        s->SerializaUint32(grabar, hayEnte);
        SerializaNombreGrupo(grabar, p.miembro.nombre, s);
        s->SerializaInt32(grabar, p.miembro.clase);
        s->SerializaUint8(grabar, p.mantenerAnterior);
        // The member's name and kind again.
        char copia[32] = {};
        // On load the repeat is read into these locals and dropped; the request keeps the first
        // name and kind.
        std::memcpy(copia, p.miembro.nombre, sizeof copia);
        int32_t clase = p.miembro.clase;
        SerializaNombreGrupo(grabar, copia, s);
        s->SerializaInt32(grabar, clase);
        if (SerializaArgumentos(grabar, p.argumentos, s)) return 1;
        if (s->HayError()) return 1;
        if (!grabar) {
            if (!GetScript(p.numScript) || p.miembro.clase < -1 || p.miembro.clase > 1)
                return FallaGrupo(s, "script group: a saved request names no script of the group");
            // Bound to the world's objects once they are restored.
            p.miembro.clase = -1;
            p.mantenerAnterior = p.mantenerAnterior ? 1 : 0;
        }
    }

    // On load numManejadores is the count just checked against kMaxManejadores, so the index stays
    // inside the array. The condition pointers are set later, in Serializa.
    for (int32_t i = 0; i < numManejadores; i++) {
        ManejadorOn& h = manejadores[i];
        s->SerializaInt32(grabar, h.comando);
        s->SerializaUint8(grabar, h.eliminar);
        if (s->HayError()) return 1;
        if (!grabar && !EsManejadorOn(programa, h.comando))
            return FallaGrupo(s, "script group: a saved handler is no ON_GOTO or ON_GOSUB");
    }
    // Slots past the saved count are emptied, so no handler from before the load remains in them.
    if (!grabar)
        for (int32_t i = numManejadores; i < kMaxManejadores; i++) manejadores[i] = ManejadorOn();
    return 0;
}

int GrupoScript::Serializa(int grabar, StreamGrabacion* s) {
    // The group's variables; their parent stays the manager's shared table.
    const Variables* padre = variables.padre;
    int32_t numVariables = variables.GetNumero(), conPadre = padre ? 1 : 0;
    s->SerializaInt32(grabar, numVariables);
    s->SerializaInt32(grabar, conPadre);
    if (s->HayError()) return 1;
    // Can differ only on load, when the table read from the mission declares another number of
    // variables. The parent word is read but not used.
    if (numVariables != variables.GetNumero())
        return FallaGrupo(s, "script group: the saved variables are not declared");
    const int rv = variables.Serializa(grabar, s);
    // The parent is put back before the result is looked at, so it is kept after a failed load
    // too.
    variables.padre = padre;
    if (rv) return 1;

    if (miembros.SerializaCabecera(grabar, s) || miembros.Serializa(grabar, s)) return 1;
    if (!grabar) miembros.grupo = this;

    // The program's run-time block.
    uint8_t relleno[3] = {};
    int32_t numOrdenes = programa.GetNumOrdenes();
    int32_t pila[ProgramaGrupo::kMaxPila] = {};
    // The stack goes through a local copy, so a load changes the program only after the depth and
    // the return points have been checked.
    std::memcpy(pila, programa.pila, sizeof pila);
    int32_t profundidad = programa.profundidad, mata = programa.contadorDisparosMata;
    uint8_t compilado = programa.cargado;
    s->SerializaUint8(grabar, compilado);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, numOrdenes);
    s->SerializaInt32(grabar, mata);
    for (int32_t& e : pila) s->SerializaInt32(grabar, e);
    s->SerializaInt32(grabar, profundidad);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    if (numOrdenes != programa.GetNumOrdenes() || profundidad < 0 || profundidad > ProgramaGrupo::kMaxPila)
        return FallaGrupo(s, "script group: the saved program is not the mission's");
    // With 5 orders, 0 to 4 pass and 5 fails; 0 also passes for a program without orders.
    for (int32_t e : pila)
        if (e < 0 || (e >= numOrdenes && e != 0))
            return FallaGrupo(s, "script group: a saved return point is out of range");
    std::memcpy(programa.pila, pila, sizeof pila);
    programa.profundidad = profundidad;
    programa.contadorDisparosMata = mata;

    // The conditions are looked up from the command numbers that SerializaBloque restored, since
    // pointers cannot be saved.
    for (int32_t i = 0; i < numManejadores; i++)
        manejadores[i].condicion = programa.GetCondicion(manejadores[i].comando);
    if (esperando && tipoEspera == 2) {
        condicionEspera = programa.GetCondicion(comandoActual);
        if (!condicionEspera) return FallaGrupo(s, "script group: a saved wait has no condition");
    }
    return 0;
}

void GrupoScript::ResuelveRestaurados() {
    if (!cargado || fallido) return;
    // The creatures the scripts and the program name were found in the world the saved one
    // replaced: they are looked up again by name (one gone leaves no creature).
    for (auto& sc : scripts_) sc->Resuelve();
    programa.Resuelve();
    // The members are bound before their states are asked for in the next step.
    miembros.Resuelve();
    // The members' script states, asked here so that the saved refresh byte stays as it was.
    miembros.RefrescaEstados();
    // SerializaBloque gave each loaded request kind -1, so those with a member name are bound
    // here.
    for (PeticionGrupo& p : peticiones)
        if (p.miembro.clase < 0 && p.miembro.nombre[0]) p.miembro.Resolve();
}
