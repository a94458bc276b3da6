// Dynamic lights: placing, aiming and switching, the beam in the scenario's scene, the saved form.
#include "Juego/Geometria/LuzDinamica.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GELuzEscena.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Keeps a lamp's stored state in step with the beam that shows it in the scenario's scene. The
// setters write the field first and then hand the value to the beam if there is one; CreaHaz
// builds a beam from those same fields, so they stay the reference while no beam exists. The scene
// is looked up through the scenario index each time, so a beam has to be taken out before that
// index changes. Loading follows the same rule: old beam out, record read, new beam made from it.
Vec3 AVec3(const float p[3]) { return Vec3{p[0], p[1], p[2]}; }

void Copia(float destino[3], const float origen[3]) { std::memcpy(destino, origen, 3 * sizeof(float)); }

} // namespace

LuzDinamica::~LuzDinamica() { Retira(); }

GEEscena* LuzDinamica::GetEscena() const {
    if (escenario < 0 || !g_Mundo) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(escenario);
    return e ? e->escena.get() : nullptr;
}

void LuzDinamica::CreaHaz() {
    GEEscena* escena = GetEscena();
    if (!escena) return;
    haz = escena->CreaEnlace();
    if (!haz) return;
    haz->Crea(AVec3(posicion), AVec3(objetivo), radio);
    haz->Enciende(encendida);
}

void LuzDinamica::Init(const char* nuevo, uint8_t mostrar) {
    // A beam is never left behind, named light or not.
    Retira();
    nombrada = 0;
    encendida = zonaValida = mostrada = 0;
    std::memset(nombre, 0, sizeof nombre);
    std::memset(posicion, 0, sizeof posicion);
    std::memset(objetivo, 0, sizeof objetivo);
    // Reset only after Retira, which finds the beam's scene through this index.
    escenario = -1;
    bichosIluminados.Vacia();
    objetosIluminados.Vacia();
    bicho = nullptr;
    if (nuevo) {
        // Copies at most 31 characters; the memset above supplies the final zero that strncpy
        // leaves out for a longer name.
        std::strncpy(nombre, nuevo, sizeof nombre - 1);
        nombrada = 1;
    }
    mostrada = mostrar;
}

void LuzDinamica::Coloca(int32_t escenarioNuevo, const float pos[3], const float obj[3], float radioNuevo) {
    // Within the same scenario the existing beam is moved through the setters instead of being
    // made again.
    if (escenarioNuevo == escenario) {
        SetPosicion(pos);
        SetObjetivo(obj);
        SetRadio(radioNuevo);
        return;
    }
    // A beam stays in the scene it was made in, so it goes with the old scenario.
    Retira();
    escenario = escenarioNuevo;
    Copia(posicion, pos);
    Copia(objetivo, obj);
    radio = radioNuevo;
    zonaValida = 0;
    if (encendida && mostrada) CreaHaz();
}

void LuzDinamica::SetPosicion(const float p[3]) {
    Copia(posicion, p);
    if (haz) haz->SetPosicion(AVec3(posicion));
    zonaValida = 0;
}

void LuzDinamica::SetObjetivo(const float p[3]) {
    Copia(objetivo, p);
    if (haz) haz->SetObjetivo(AVec3(objetivo));
    zonaValida = 0;
}

void LuzDinamica::SetRadio(float r) {
    radio = r;
    if (haz) haz->SetRadio(radio);
    zonaValida = 0;
}

void LuzDinamica::Enciende(uint8_t on) {
    encendida = on;
    // The first switch of a shown light makes its beam, and CreaHaz passes on the flag stored just
    // above, so no second call is needed.
    if (!haz && mostrada)
        CreaHaz();
    else if (haz)
        haz->Enciende(on);
}

void LuzDinamica::Retira() {
    if (!haz) return;
    // Without its scene (already gone) the beam went with it.
    if (GEEscena* escena = GetEscena()) escena->QuitaEnlace(haz);
    haz = nullptr;
}

void LuzDinamica::Actualiza() {
    bichosIluminados.Vacia();
    objetosIluminados.Vacia();
}

bool LuzDinamica::IluminaA(const ObjetivoLuz* o) const {
    if (!o) return false;
    // The character takes precedence: when both pointers are set, the object is not looked up.
    if (o->bicho) return bichosIluminados.Contiene(o->bicho);
    if (o->objeto) return objetosIluminados.Contiene(o->objeto);
    return false;
}

int LuzDinamica::SerializaRegistro(int grabar, StreamGrabacion* s) {
    // Loading overwrites the state the beam was built from, so it leaves while the old scenario
    // index still finds its scene.
    if (!grabar) Retira();
    uint8_t relleno[3] = {};
    // Read into a local so that an index out of range never reaches the member.
    int32_t esc = escenario;
    s->SerializaUint8(grabar, encendida);
    s->SerializaUint8(grabar, zonaValida);
    s->SerializaUint8(grabar, relleno[0]);
    s->SerializaInt32(grabar, esc);
    s->SerializaUint8(grabar, mostrada);
    // Padding is written as zeros and dropped on load. Field order and widths make up the record:
    // 11 bytes up to here, 8 for two floats, 24 for two points, 4 for the angle, 40 for ten floats
    // and 32 for the name give 119.
    for (uint8_t& r : relleno) s->SerializaUint8(grabar, r);
    s->SerializaFloat(grabar, radio);
    s->SerializaFloat(grabar, desplazamiento);
    for (float& v : posicion) s->SerializaFloat(grabar, v);
    for (float& v : objetivo) s->SerializaFloat(grabar, v);
    s->SerializaUint32(grabar, angulo);
    for (float* v : {&a, &b, &l, &centro[0], &centro[1], &a2, &b2, &l2, &centro2[0], &centro2[1]})
        s->SerializaFloat(grabar, *v);
    s->Serializa(grabar, nombre, kLongNombre);
    if (s->HayError()) return 1;
    if (!grabar) {
        // The 32 bytes read may hold no terminator.
        nombre[kLongNombre - 1] = 0;
        const int32_t numEscenarios = g_Mundo ? g_Mundo->GetNumEscenarios() : 0;
        // -1 stands for no scenario. With 5 scenarios 4 passes and 5 fails; with none loaded, the
        // upper bound is not checked.
        if (esc < -1 || (numEscenarios > 0 && esc >= numEscenarios)) return 1;
        escenario = esc;
    }
    return 0;
}

int LuzDinamica::Serializa(int grabar, StreamGrabacion* s) {
    int32_t conHaz = haz ? 1 : 0;
    s->SerializaInt32(grabar, conHaz);
    if (s->HayError()) return 1;
    if (!grabar) {
        if (conHaz != 0 && conHaz != 1) return 1;
        Retira();
        // CreaHaz reads scenario, position, target and radius, so the record has to be loaded
        // before this.
        if (conHaz) CreaHaz();
    }
    return 0;
}

int LuzDinamica::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    if (SerializaRegistro(grabar, s) || SerializaRefBicho(grabar, bicho, s)) return 1;
    return Serializa(grabar, s);
}
