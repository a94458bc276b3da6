// Mission rules: reading, the per-tick check and evaluation, notices and the saved form.
#include "Juego/Mision/Regla.h"

#include "Juego/Mision/Condicion.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/Operacion.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

using namespace grabacion_mision;

namespace {

// The name a rule keeps when its record is missing or has no NOMBRE tag.
constexpr const char* kSinNombre = "<SIN NOMBRE>";

void PonNombre(char (&nombre)[32], const char* texto) {
    std::memset(nombre, 0, sizeof nombre);
    std::snprintf(nombre, sizeof nombre, "%s", texto);
}

// The class name of a pair, at most 39 characters.
void NombreClase(const NodoMsb* par, char (&clase)[40]) {
    std::memset(clase, 0, sizeof clase);
    // A list entry is a pair, with the class name first and the record second. A missing or empty
    // pair leaves the name empty, and the registry is then asked for a class with that name.
    const NodoMsb* e = par && par->GetNumElementos() > 0 ? par->GetElemento(0) : nullptr;
    if (e) e->CopyCadena(clase, sizeof clase);
    clase[sizeof clase - 1] = 0;
}

// Null when the pair holds a name alone; Load and LoadComun are then called with null.
const NodoMsb* Registro(const NodoMsb* par) {
    return par && par->GetNumElementos() > 1 ? par->GetElemento(1) : nullptr;
}

// Objects go back through the registry that created them, and null slots left by a stopped load
// are passed to it too.
template <class T> void Destruye(std::vector<T*>& v) {
    for (T*& o : v) RegistroClases<T>::Destruye(o), o = nullptr;
    v.clear();
}

// One list of a rule's saved form: its array word and each entry's class name and block.
template <class T> int SerializaLista(int grabar, std::vector<T*>& v, uint32_t n, StreamGrabacion* s, Mision* m) {
    // The presence word is written from whether the list is empty. When reading, an absent list
    // still gets n null slots, so its size agrees with the count in the rule's header.
    if (!Presencia(grabar, !v.empty(), s)) {
        if (s->HayError()) return 1;
        if (!grabar) v.assign(n, nullptr);
        return 0;
    }
    if (!grabar) v.assign(n, nullptr);
    // Taken by reference, so that when loading the object made for the class name lands in the
    // vector itself. A slot that stays null has no block after its name.
    for (T*& o : v) {
        if (RegistroClases<T>::SerializaClase(grabar, o, s)) return Falla(s, "saved rule names an unknown class");
        if (!o) continue;
        // The mission pointer is not part of the saved form, so it is set again here, before the
        // block is read.
        o->mision = m;
        if (o->Serializa(grabar, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}

} // namespace

void Regla::Free() {
    Destruye(condiciones);
    Destruye(operaciones);
    Destruye(operacionesNo);
    cargada = 0;
}

void Regla::Load(const NodoMsb* nodo, Mision* m, char* error, int32_t tamanoError) {
    // A rule can be loaded over an older one; the objects of the previous load are released before
    // the vectors are refilled.
    if (cargada) Free();
    // Set before anything is read, so a load that stops halfway still has its objects released by
    // the next one.
    cargada = 1;
    activa = 1;
    soloPrimeraVez = 0;
    combinacion = AND;
    condicionesTrue = vecesEjecutada = 0;
    PonNombre(nombre, kSinNombre);
    // Switches the rule off and keeps only the first message: a later failure finds the buffer
    // filled and leaves it alone. The caller must therefore pass a buffer that starts with a zero
    // byte.
    auto falla = [&](const char* que, const char* clase) {
        activa = 0;
        if (error && tamanoError > 0 && !error[0]) std::snprintf(error, size_t(tamanoError), "%s %s", que, clase);
    };
    if (!nodo) {
        falla("no record", "");
        return;
    }
    if (const NodoMsb* n = nodo->FindTag("NOMBRE")) {
        char texto[32] = {};
        n->CopyCadena(texto, sizeof texto);
        texto[31] = 0;
        PonNombre(nombre, texto);
    }
    char texto[100] = {};
    // Only the exact text OR changes the combination; a missing tag or another word leaves AND.
    nodo->GetCadenaTag("TIPOANDOR", texto, 6, "AND");
    if (std::strcmp(texto, "OR") == 0) combinacion = OR;
    nodo->GetCadenaTag("CUANDOEJECUTAR", texto, sizeof texto, "");
    soloPrimeraVez = std::strcmp(texto, "SOLOLAPRIMERAVEZ") == 0 ? 1 : 0;

    const NodoMsb* lc = nodo->FindTag("CONDICIONES");
    const int32_t nc = lc ? lc->GetNumElementos() : 0;
    bool fallo = false;
    char clase[40];
    // Sized in advance and filled by index, so the slots after a failure stay null. That is why
    // the loops over these lists test each pointer.
    condiciones.assign(size_t(nc > 0 ? nc : 0), nullptr);
    for (int32_t i = 0; i < nc && !fallo; i++) {
        const NodoMsb* par = lc->GetElemento(i);
        NombreClase(par, clase);
        Condicion* c = RegistroCond::Create(clase);
        // Stored before it is read, so Free reaches the object even when its record fails.
        condiciones[size_t(i)] = c;
        if (!c) {
            falla("unknown condition class", clase);
            fallo = true;
            break;
        }
        c->mision = m;
        if (c->LoadComun(Registro(par))) {
            falla("condition cannot be read:", clase);
            fallo = true;
        }
    }
    const NodoMsb* lo = nodo->FindTag("OPERACIONES");
    const int32_t no = lo ? lo->GetNumElementos() : 0;
    if (!fallo) {
        operaciones.assign(size_t(no > 0 ? no : 0), nullptr);
        // After a record fails, the remaining operations are still created and given their
        // mission, but no longer read. An unknown class leaves its slot null and does not stop the
        // reading of the others.
        bool cargando = true;
        for (int32_t i = 0; i < no; i++) {
            const NodoMsb* par = lo->GetElemento(i);
            NombreClase(par, clase);
            Operacion* o = RegistroOper::Create(clase);
            operaciones[size_t(i)] = o;
            if (!o) {
                falla("unknown operation class", clase);
                fallo = true;
                continue;
            }
            o->mision = m;
            if (cargando && o->Load(Registro(par))) {
                falla("operation cannot be read:", clase);
                fallo = true;
                cargando = false;
            }
        }
    }
    const NodoMsb* le = nodo->FindTag("OPERACIONES_CUANDO_NO_SE_CUMPLE");
    // This list is optional: unlike the other two, its absence does not switch the rule off.
    if (!fallo && le) {
        const int32_t ne = le->GetNumElementos();
        operacionesNo.assign(size_t(ne > 0 ? ne : 0), nullptr);
        for (int32_t i = 0; i < ne && !fallo; i++) {
            const NodoMsb* par = le->GetElemento(i);
            NombreClase(par, clase);
            Operacion* o = RegistroOper::Create(clase);
            operacionesNo[size_t(i)] = o;
            if (!o) {
                falla("unknown operation class", clase);
                fallo = true;
                break;
            }
            o->mision = m;
            if (o->Load(Registro(par))) {
                falla("operation cannot be read:", clase);
                fallo = true;
            }
        }
    }
    // An empty list would satisfy AND on every check, since 0 true of 0 conditions is a match, so
    // such a rule is switched off.
    if (nc <= 0) falla("no conditions", "");
    if (no <= 0) falla("no operations", "");
    if (fallo) activa = 0;
}

void Regla::OnEvento(int32_t evento) {
    if (!activa) return;
    for (Condicion* c : condiciones)
        if (c) c->NotificaEvento(evento, 0);
}

void Regla::OnBichoMuerto(Bicho* b) {
    if (!activa) return;
    for (Condicion* c : condiciones)
        if (c) c->OnBichoMuerto(b);
}

void Regla::OnInteraccion(Bicho* objeto, Bicho* receptor) {
    if (!activa) return;
    for (Condicion* c : condiciones)
        if (c) c->OnInteraccion(objeto, receptor);
}

void Regla::OnInteraccion2(Bicho* objeto, Bicho* poseedor) {
    if (!activa) return;
    for (Condicion* c : condiciones)
        if (c) c->OnInteraccion2(objeto, poseedor);
}

// Runs for inactive rules too, because their conditions still exist and can hold the creature.
void Regla::OlvidaBicho(const Bicho* b) {
    for (Condicion* c : condiciones)
        if (c) c->OlvidaBicho(b);
}

void Regla::Resolve() {
    if (!activa) return;
    for (Condicion* c : condiciones)
        if (c) c->Resolve();
    for (Operacion* o : operaciones)
        if (o) o->Resolve();
}

void Regla::Resolve2() {
    if (!activa) return;
    for (Condicion* c : condiciones)
        if (c) c->Resolve2();
    for (Operacion* o : operaciones)
        if (o) o->Resolve2();
}

// The conditions refresh their values first, and Evalua then counts them; the other order would
// decide on the values of the previous tick.
void Regla::Update() {
    if (!activa) return;
    for (Condicion* c : condiciones)
        if (c) c->Comprueba();
    Evalua();
}

// Counts the true conditions afresh and runs one of the two operation lists. With values 1, 0, 1
// the count is 2 of 3: OR is met and runs operaciones, while AND is not and runs operacionesNo. A
// null slot counts in the size but never as true, so it keeps AND from being met.
void Regla::Evalua() {
    if (!activa) return;
    condicionesTrue = 0;
    for (const Condicion* c : condiciones)
        if (c && c->valor) condicionesTrue++;
    const bool cumple =
        (combinacion == AND && condicionesTrue == condiciones.size()) || (combinacion == OR && condicionesTrue >= 1);
    if (cumple) {
        vecesEjecutada++;
        for (Operacion* o : operaciones)
            if (o) o->Run();
        // A rule without this flag runs its operations again on each evaluation that finds it met.
        // The switch comes after the loop, so the whole list runs once, and activa is saved, so
        // the rule stays off after a reload.
        if (soloPrimeraVez) activa = 0;
    } else {
        for (Operacion* o : operacionesNo)
            if (o) o->Run();
    }
}

// The order and widths of these calls are the saved format, shared by writing and reading;
// changing one breaks existing saves.
int Regla::Serializa(int grabar, StreamGrabacion* s, Mision* m) {
    // Real sizes when saving; when loading, the values read below replace them and size the lists.
    uint32_t nc = uint32_t(condiciones.size()), no = uint32_t(operaciones.size()), ne = uint32_t(operacionesNo.size());
    s->SerializaUint8(grabar, cargada);
    s->SerializaUint8(grabar, soloPrimeraVez);
    s->SerializaUint8(grabar, activa);
    Relleno(grabar, 1, s);
    s->SerializaInt32(grabar, combinacion);
    s->SerializaUint32(grabar, nc);
    s->SerializaUint32(grabar, no);
    s->SerializaUint32(grabar, ne);
    s->SerializaUint32(grabar, condicionesTrue);
    s->SerializaUint32(grabar, vecesEjecutada);
    char n[32] = {};
    // Copies at most 31 characters into a zeroed buffer, so the saved 32 bytes are terminated and
    // carry nothing after the text.
    if (grabar) std::memcpy(n, nombre, strnlen(nombre, sizeof n - 1));
    s->Serializa(grabar, n, 32);
    if (s->HayError()) return 1;
    if (!grabar) {
        n[31] = 0;
        std::memcpy(nombre, n, sizeof nombre);
        // Each entry takes at least its 4-byte name length.
        if (nc > kMaxEntradas || no > kMaxEntradas || ne > kMaxEntradas || int64_t(nc + no + ne) * 4 > s->GetRestante())
            return Falla(s, "saved rule count out of range");
    }
    // The lists follow in the order of their counts, and the first failure stops the rest, since
    // the stream position is then no longer known to be at a list's start.
    return SerializaLista(grabar, condiciones, nc, s, m) || SerializaLista(grabar, operaciones, no, s, m) ||
                   SerializaLista(grabar, operacionesNo, ne, s, m)
               ? 1
               : 0;
}
