// Route steps: reading, creation for a load, the per-class saves and the holder.
#include "Juego/Rutas/PasoRuta.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

// Reads the steps of a route from the mission data, makes blank ones for a load, and saves each
// kind. PasoRuta::Load turns a key word into a kind and LeePaso fills the object for it; on a load
// RefPaso::Serializa reads the kind, has Crea make the object and lets it read its own block,
// which opens with the same kind again. RefPaso owns its step and replaces it on each load.
// Triggers are kept as codes of their first four characters, the first in the top byte and zeros
// after the end: "AB" gives 0x41420000, and null gives 0.
int32_t CodigoTextoRuta(const char* texto) {
    uint32_t c = 0;
    for (int i = 0; i < 4; i++) {
        const uint8_t b = texto && texto[0] ? uint8_t(*texto++) : 0;
        c |= uint32_t(b) << (24 - 8 * i);
    }
    return int32_t(c);
}

namespace {

// A missing or unknown word means walking.
int32_t LeeModo(const NodoMsb* r) {
    char modo[32] = {};
    r->GetCadenaTag("MODO", modo, sizeof modo, "");
    if (IgualTextoSinCaso(modo, "CORRIENDO")) return MODO_CORRIENDO;
    if (IgualTextoSinCaso(modo, "AGACHADO")) return MODO_AGACHADO;
    if (IgualTextoSinCaso(modo, "ENCORVADO")) return MODO_ENCORVADO;
    return MODO_ANDANDO;
}

// XYZ and ESC: the point, the scenario index and the floor polygon under the point there.
void LeePosicion(const NodoMsb* r, PosMundo& pos, int32_t* escenario) {
    r->GetVector3Tag("XYZ", pos.x, pos.y, pos.z, 0, 0, 0);
    char esc[32] = {};
    r->GetNombreTag("ESC", esc, "");
    // Without a world or a known scenario the index is negative and the polygon null, but the
    // point is still kept. The polygon is looked up here, so the scenario's sector must already
    // exist when routes are read.
    const int32_t e = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    Sector* s = e >= 0 ? g_Mundo->GetSector(uint32_t(e)) : nullptr;
    pos.poligono = s ? s->FindPoligonoZ(pos.x, pos.y, pos.z) : nullptr;
    if (escenario) *escenario = e;
}

// The angle stays 0 when the tag is missing.
uint32_t LeeAngulo(const NodoMsb* r) {
    uint32_t a = 0;
    if (const NodoMsb* n = r->FindTag("ANGULO")) n->GetAngulo(a);
    return a;
}

int32_t LeeAnimacion(const NodoMsb* r, const char* tag) {
    char nombre[32] = {};
    r->GetCadenaTag(tag, nombre, sizeof nombre, "");
    return FindIdAnimacion(nombre);
}

struct PalabraPaso {
    const char* palabra;
    int32_t tipo;
};
// The words are compared in any letter case, and one that is not here gives PR_NINGUNO. A new kind
// needs its word here, and if it carries data, its cases in LeePaso and Crea as well.
constexpr PalabraPaso kPalabras[] = {
    {"IR_A_PUNTO", PR_IR_A_PUNTO},
    {"AGACHARSE", PR_AGACHARSE},
    {"LEVANTARSE", PR_LEVANTARSE},
    {"ENCORVARSE", PR_ENCORVARSE},
    {"ARRODILLARSE", PR_ARRODILLARSE},
    {"ESPERAR", PR_ESPERAR},
    {"ENCARARSE", PR_ENCARARSE},
    {"IR_A_TRANSFER", PR_IR_A_TRANSFER},
    {"BUCEAR", PR_BUCEAR},
    {"EMERGER", PR_EMERGER},
    {"LANZAR_TRIGGER", PR_LANZAR_TRIGGER},
    {"ENLAZAR_CON_RUTA", PR_ENLAZAR_CON_RUTA},
    {"POSE_COSTUMBRISTA", PR_POSE_COSTUMBRISTA},
    {"POSE_REPETIDA", PR_POSE_REPETIDA},
};

// Tells which kinds can do without a record. A kind not listed counts as needing one, which
// protects LeePaso from a null record.
bool TieneDatos(int32_t tipo) {
    switch (tipo) {
        case PR_AGACHARSE:
        case PR_LEVANTARSE:
        case PR_ENCORVARSE:
        case PR_ARRODILLARSE:
        case PR_BUCEAR:
        case PR_EMERGER: return false;
        default: return true;
    }
}

// The step of a kind read from its record (never null for a kind that needs none).
PasoRuta* LeePaso(int32_t tipo, const NodoMsb* r, float velDefecto, bool invertido) {
    // The cases below use the record without testing it; PasoRuta::Load has already turned a kind
    // that lacks its record into PR_NINGUNO, which ends in the default case.
    switch (tipo) {
        case PR_IR_A_PUNTO: {
            auto* p = new PasoIrAPunto;
            LeePosicion(r, p->pos, &p->escenario);
            p->velocidad = r->GetFloatTag("VEL", 0);
            // A speed of 0 written in the data is the same as no speed: both take the route's
            // default.
            if (p->velocidad == 0) p->velocidad = velDefecto;
            p->modo = LeeModo(r);
            return p;
        }
        case PR_ESPERAR: {
            auto* p = new PasoEsperar;
            p->tiempo = r->GetIntTag("TIEMPO", 0);
            return p;
        }
        case PR_ENCARARSE: {
            auto* p = new PasoEncararse;
            p->angulo = LeeAngulo(r);
            return p;
        }
        case PR_IR_A_TRANSFER: {
            auto* p = new PasoIrATransfer;
            p->velocidad = r->GetFloatTag("VEL", 0);
            if (p->velocidad == 0) p->velocidad = velDefecto;
            p->modo = LeeModo(r);
            // A reversed route swaps the two names, so that Resuelve needs to know only the
            // direction. With IDA "A" and VUELTA "B", a reversed step holds "B" as nombreIda, and
            // direction 1 looks for "B" first.
            r->GetNombreTag("IDA", invertido ? p->nombreVuelta : p->nombreIda, "");
            r->GetNombreTag("VUELTA", invertido ? p->nombreIda : p->nombreVuelta, "");
            return p;
        }
        case PR_LANZAR_TRIGGER: {
            auto* p = new PasoLanzarTrigger;
            char trigger[32] = {};
            r->GetCadenaTag("TRIGGER", trigger, sizeof trigger, "");
            // Only the first four characters of the trigger's name are kept, so names that differ
            // later give the same code.
            p->codigo = CodigoTextoRuta(trigger);
            return p;
        }
        case PR_ENLAZAR_CON_RUTA: {
            auto* p = new PasoEnlazarRuta;
            r->GetNombreTag("RUTA", p->ruta, "");
            return p;
        }
        case PR_POSE_COSTUMBRISTA: {
            auto* p = new PasoPoseCostumbrista;
            LeePosicion(r, p->pos, nullptr);
            if (const NodoMsb* poses = r->FindTag("POSES")) {
                for (int32_t i = 0; i < poses->GetNumElementos(); i++) {
                    const NodoMsb* e = poses->GetElemento(i);
                    // Empty elements are skipped, so the poses kept can be fewer than the list's
                    // elements.
                    if (!e) continue;
                    PoseCostumbrista pose;
                    LeePosicion(e, pose.pos, nullptr);
                    pose.angulo = LeeAngulo(e);
                    pose.animacion1 = LeeAnimacion(e, "ANIMACION1");
                    pose.animacion2 = LeeAnimacion(e, "ANIMACION2");
                    pose.porcentajeAnim2 = e->GetFloatTag("PORCENTAJEANIM2", 0);
                    p->poses.push_back(pose);
                }
            }
            return p;
        }
        case PR_POSE_REPETIDA: {
            auto* p = new PasoPoseRepetida;
            p->animacion = LeeAnimacion(r, "ANIMACION");
            p->repeticiones = r->GetIntTag("REPETICIONES", 0);
            return p;
        }
        // Kinds without data, and PR_NINGUNO, are plain PasoRuta objects that hold just their
        // kind.
        default: return new PasoRuta(tipo);
    }
}

// The kind word that opens every step's own save.
int SerializaTipo(int grabar, int32_t tipo, StreamGrabacion* s) {
    // A copy is used so that a load never changes the object's kind: the object was already made
    // for that kind, and a different word means the stream is out of step with it.
    int32_t t = tipo;
    s->SerializaInt32(grabar, t);
    if (s->HayError()) return 1;
    if (!grabar && t != tipo) {
        s->MarcaError("route step of another kind");
        return 1;
    }
    return 0;
}

} // namespace

// The node is a pair: element 0 is the key word and element 1 the record. The old step is freed
// first, and the reference ends up holding a step object in every case, though marked not valid
// when the key word is missing.
int PasoRuta::Load(RefPaso& ref, const NodoMsb* nodo, float velDefecto, bool invertido) {
    ref.Libera();
    const NodoMsb* clave = nodo ? nodo->GetElemento(0) : nullptr;
    char palabra[32] = {};
    if (clave) clave->GetNombre(palabra);
    if (!clave) {
        ref.paso = new PasoRuta;
        ref.valido = 0;
        return 1;
    }
    const NodoMsb* registro = nodo->GetElemento(1);
    int32_t tipo = PR_NINGUNO;
    for (const PalabraPaso& p : kPalabras)
        if (IgualTextoSinCaso(palabra, p.palabra)) tipo = p.tipo;
    // A step that lacks its record is not an error: ESPERAR without one becomes a valid PR_NINGUNO
    // step, while BUCEAR keeps its kind because it needs no data.
    if (TieneDatos(tipo) && !registro) tipo = PR_NINGUNO;
    ref.paso = LeePaso(tipo, registro, velDefecto, invertido);
    ref.valido = 1;
    return 0;
}

// Makes a blank step for a load, to be filled by its own Serializa; null for a kind out of range.
// A kind with its own class must have a case here, or the base object would read just the kind
// word and leave the rest of the block to be taken for what follows.
PasoRuta* PasoRuta::Crea(int32_t tipo) {
    switch (tipo) {
        case PR_IR_A_PUNTO: return new PasoIrAPunto;
        case PR_ESPERAR: return new PasoEsperar;
        case PR_ENCARARSE: return new PasoEncararse;
        case PR_IR_A_TRANSFER: return new PasoIrATransfer;
        case PR_LANZAR_TRIGGER: return new PasoLanzarTrigger;
        case PR_ENLAZAR_CON_RUTA: return new PasoEnlazarRuta;
        case PR_POSE_COSTUMBRISTA: return new PasoPoseCostumbrista;
        case PR_POSE_REPETIDA: return new PasoPoseRepetida;
        default: return tipo >= 0 && tipo < PR_NUM_TIPOS ? new PasoRuta(tipo) : nullptr;
    }
}

int PasoRuta::Serializa(int grabar, StreamGrabacion* s) { return SerializaTipo(grabar, tipo, s); }

// As in the other steps, the same calls write and read, so their order is the save's layout and
// changing it breaks existing saves.
int PasoIrAPunto::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    s->SerializaInt32(grabar, modo);
    if (SerializaPosMundo(grabar, pos, s)) return 1;
    s->SerializaInt32(grabar, escenario);
    s->SerializaFloat(grabar, velocidad);
    return s->HayError() ? 1 : 0;
}

int PasoEsperar::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    s->SerializaInt32(grabar, tiempo);
    return s->HayError() ? 1 : 0;
}

int PasoEncararse::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    s->SerializaUint32(grabar, angulo);
    return s->HayError() ? 1 : 0;
}

int PasoIrATransfer::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    s->SerializaInt32(grabar, modo);
    s->SerializaFloat(grabar, velocidad);
    if (SerializaNombreFijo(grabar, nombreIda, s) || SerializaNombreFijo(grabar, nombreVuelta, s)) return 1;
    // The entities are saved by name only; cleared pointers make the next Resuelve look them up
    // again.
    if (!grabar) actual = ida = vuelta = nullptr;
    return s->HayError() ? 1 : 0;
}

// Chooses the entity for the direction: 1 takes ida, anything else vuelta. The references point at
// the members, so what is found is stored and not searched for again. If the wanted one is not
// found by name, the other one is looked up and its behaviour asked for its partner: with only
// nombreVuelta found, direction 1 uses the partner of vuelta. When that fails too, actual is null,
// and a later call tries again.
void PasoIrATransfer::Resuelve(int32_t sentido) {
    const bool primero = sentido == 1;
    Bicho*& este = primero ? ida : vuelta;
    Bicho*& otro = primero ? vuelta : ida;
    if (!este) este = BuscaBicho(primero ? nombreIda : nombreVuelta);
    if (!este) {
        if (!otro) otro = BuscaBicho(primero ? nombreVuelta : nombreIda);
        if (otro && otro->GetComportamiento()) este = otro->GetComportamiento()->GetBichoPareja();
    }
    actual = este;
}

int PasoLanzarTrigger::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    s->SerializaInt32(grabar, codigo);
    return s->HayError() ? 1 : 0;
}

int PasoEnlazarRuta::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    return SerializaNombreFijo(grabar, ruta, s);
}

int PasoPoseCostumbrista::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    if (SerializaPosMundo(grabar, pos, s)) return 1;
    int32_t n = int32_t(poses.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Each pose takes at least its point, its polygon reference and 16 bytes.
        if (n < 0 || n > s->GetRestante() / 36) {
            s->MarcaError("route pose count beyond the save");
            return 1;
        }
        // The array takes its full size here so that the loop below, shared with saving, reads
        // into each element.
        poses.assign(size_t(n), PoseCostumbrista{});
    }
    for (PoseCostumbrista& p : poses) {
        if (SerializaPosMundo(grabar, p.pos, s)) return 1;
        s->SerializaUint32(grabar, p.angulo);
        s->SerializaInt32(grabar, p.animacion1);
        s->SerializaInt32(grabar, p.animacion2);
        s->SerializaFloat(grabar, p.porcentajeAnim2);
        if (s->HayError()) return 1;
    }
    return 0;
}

int PasoPoseRepetida::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaTipo(grabar, tipo, s)) return 1;
    s->SerializaInt32(grabar, animacion);
    s->SerializaInt32(grabar, repeticiones);
    return s->HayError() ? 1 : 0;
}

// Leaves the reference empty and ready for reuse; calling it again does no harm.
void RefPaso::Libera() {
    delete paso;
    paso = nullptr;
    valido = 0;
}

// Only transfer steps have something to look up. The cast relies on tipo matching the object's
// real class, as LeePaso and Crea ensure. Returning the reference itself lets the caller chain the
// call.
RefPaso* RefPaso::Resuelve(int32_t sentido) {
    if (paso && paso->tipo == PR_IR_A_TRANSFER) static_cast<PasoIrATransfer*>(paso)->Resuelve(sentido);
    return this;
}

// Writes the kind, a presence word and, if there is a step, its own block, so the kind appears
// twice in a row around the presence word. The valido mark is neither written nor read here.
int RefPaso::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    int32_t t = GetTipo();
    s->SerializaInt32(grabar, t);
    if (s->HayError()) return 1;
    if (!grabar && t < 0) {
        s->MarcaError("negative route step kind");
        return 1;
    }
    // A kind past the last one ends the block at once, with no presence word after it; on a load
    // it means there is no step.
    if (t >= PR_NUM_TIPOS) {
        if (!grabar) {
            delete paso;
            paso = nullptr;
        }
        return 0;
    }
    uint32_t presente = paso ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (!grabar) {
        // The old step is dropped only once the header has been read without error.
        delete paso;
        paso = nullptr;
        if (!presente) return 0;
        // The kind is already known to be within range here, so Crea returns an object. If its
        // block then fails to load, the partly read step stays owned by this reference and is
        // freed with it.
        paso = PasoRuta::Crea(t);
    }
    return paso ? paso->Serializa(grabar, s) : 0;
}
