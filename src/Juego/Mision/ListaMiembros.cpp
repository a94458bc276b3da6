// Script group member lists: loading, counts, zone and distance questions, selection and saving.
#include "Juego/Mision/ListaMiembros.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Mision/CriterioSeleccion.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <new>

namespace {

// Squared distance, which orders members the same way without a square root: an offset of (3, 4,
// 0) gives 25, not 5. Compare it only with other squared distances.
float Distancia2(const RefMiembro& r, const float p[3]) {
    float q[3];
    r.GetPos(q);
    const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    return dx * dx + dy * dy + dz * dz;
}

// Kind, object and name must all agree, so two references with the same object pointer but
// different names count as different.
bool YaEsta(const std::vector<RefMiembro>& salida, const RefMiembro& r) {
    for (const RefMiembro& s : salida)
        if (s.clase == r.clase && s.GetObjeto() == r.GetObjeto() && std::strcmp(s.nombre, r.nombre) == 0) return true;
    return false;
}

} // namespace

// Must run after each change to entradas, because GetEntrada and the loops trust cuenta. Capacity
// never shrinks here: removing one of five members leaves count 4 and capacity 5.
void ListaMiembros::Sincroniza() {
    cuenta = int32_t(entradas.size());
    if (capacidad < cuenta) capacidad = cuenta;
}

// Stores names only; Resuelve has to bind them to objects later. The world must already hold its
// creatures, since a name it cannot find is dropped without an error. A name listed twice makes
// two entries.
int ListaMiembros::Load(const NodoMsb* nodo) {
    Free();
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        char nombre[32] = {};
        if (e) e->CopyCadena(nombre, sizeof nombre);
        nombre[sizeof nombre - 1] = 0;
        if (!nombre[0] || !g_Mundo || !g_Mundo->FindBicho(nombre)) continue;
        auto entrada = std::make_unique<EntradaMiembro>();
        std::memcpy(entrada->ref.nombre, nombre, sizeof nombre);
        entradas.push_back(std::move(entrada));
    }
    Sincroniza();
    cargado = 1;
    return 0;
}

// Destroys the entries, so pointers obtained from GetEntrada or GetMasCercano dangle afterwards.
void ListaMiembros::Free() {
    entradas.clear();
    cuenta = capacidad = 0;
}

// Stops at the first failure, leaving the entries after it untouched.
int ListaMiembros::Resuelve() {
    for (auto& e : entradas)
        if (const int r = e->ref.Resolve()) return r;
    return 0;
}

// Does not look for an existing entry, so adding the same creature twice makes it count twice.
void ListaMiembros::AddBicho(Bicho* b) {
    if (!b) return;
    auto entrada = std::make_unique<EntradaMiembro>();
    entrada->ref.SetCriatura(b);
    EntradaMiembro* e = entrada.get();
    entradas.push_back(std::move(entrada));
    Sincroniza();
    // The creature receives the address of estado as an integer and writes its record pointer
    // there. Each entry is a separate heap object, so that address survives when the vector grows.
    b->NotifyEvento(kEventoEstadoScript, reinterpret_cast<intptr_t>(&e->estado));
}

void ListaMiembros::RemoveBicho(const Bicho* b) {
    for (size_t i = 0; i < entradas.size(); i++)
        if (entradas[i]->ref.clase == 0 && entradas[i]->ref.bicho == b) {
            // Frees the entry and moves the later ones down, so indices and entry pointers kept
            // from before are no longer valid. Only the first match goes.
            entradas.erase(entradas.begin() + std::ptrdiff_t(i));
            Sincroniza();
            return;
        }
}

void ListaMiembros::RefrescaEstados() {
    for (auto& e : entradas) {
        // Cleared first, so a member that does not answer ends with null instead of an old
        // pointer.
        e->estado = nullptr;
        if (e->ref.clase == 0 && e->ref.bicho)
            e->ref.bicho->NotifyEvento(kEventoEstadoScript, reinterpret_cast<intptr_t>(&e->estado));
        else if (e->ref.clase == 1 && e->ref.ente)
            e->ref.ente->NotifyEvento(kEventoEstadoScript, reinterpret_cast<intptr_t>(&e->estado));
    }
}

int32_t ListaMiembros::GetIndiceBicho(const Bicho* b) const {
    for (size_t i = 0; i < entradas.size(); i++)
        if (b && entradas[i]->ref.clase == 0 && entradas[i]->ref.bicho == b) return int32_t(i);
    return -1;
}

// Compares the referenced object, not the name.
int32_t ListaMiembros::GetIndiceRef(const RefMiembro& r) const {
    const Referenciable* o = r.GetObjeto();
    for (size_t i = 0; i < entradas.size(); i++)
        if (entradas[i]->ref.Es(o)) return int32_t(i);
    return -1;
}

uint32_t ListaMiembros::CuentaVivos() const {
    uint32_t n = 0;
    for (const auto& e : entradas)
        if (!e->ref.IsInactivo()) n++;
    return n;
}

uint32_t ListaMiembros::CuentaVivosNoAmordazados() const {
    uint32_t n = 0;
    for (const auto& e : entradas)
        if (!e->ref.IsInactivo() && !e->ref.TestFlag27()) n++;
    return n;
}

// An empty list gives true.
bool ListaMiembros::TodosInactivos() const {
    for (const auto& e : entradas)
        if (!e->ref.IsInactivo()) return false;
    return true;
}

// Members that are not available are ignored, so the answer is also true when the list is empty or
// nobody is available.
bool ListaMiembros::TodosEnZona(int32_t zona) const {
    for (const auto& e : entradas)
        if (e->ref.IsDisponible() && !e->ref.EnZona(zona)) return false;
    return true;
}

// A reference outside the list gives index -1, which GetEntrada turns into null, and the first
// test then answers false.
bool ListaMiembros::EstaDisponibleParaScript(const RefMiembro& r) const {
    const EntradaMiembro* e = GetEntrada(GetIndiceRef(r));
    return e && e->estado && e->estado->valido && e->ref.IsDisponible();
}

// Skips inactive members and returns null when none is left. The strict comparison keeps the
// earlier entry on equal distances.
EntradaMiembro* ListaMiembros::GetMasCercano(const float pos[3]) const {
    EntradaMiembro* mejor = nullptr;
    float d = 0.0f;
    for (const auto& e : entradas) {
        if (e->ref.IsInactivo()) continue;
        const float di = Distancia2(e->ref, pos);
        if (!mejor || di < d) mejor = e.get(), d = di;
    }
    return mejor;
}

// A member whose status has not been reported fails whatever the flags are. Each flag only adds a
// condition.
bool ListaMiembros::Cumple(int32_t i, const CriterioSeleccion& c) const {
    const EntradaMiembro* e = GetEntrada(i);
    if (!e || !e->estado) return false;
    if ((c.flags & CriterioSeleccion::kActivos) && e->ref.IsInactivo()) return false;
    if ((c.flags & CriterioSeleccion::kSinScript) && e->estado->programaActual) return false;
    if ((c.flags & CriterioSeleccion::kDisponibles) && !e->estado->valido) return false;
    return true;
}

// Adds the test of the criterion's class to the flags. Cumple comes first because it guarantees
// that the entry and its estado exist.
bool ListaMiembros::Prueba(int32_t i, const CriterioSeleccion& c) const {
    if (!Cumple(i, c)) return false;
    const EntradaMiembro* e = entradas[size_t(i)].get();
    if (c.clase == CriterioSeleccion::CON_ACTITUD) return e->estado->reservado == c.actitud;
    if (c.clase == CriterioSeleccion::CON_SCRIPT) {
        const Script* s = grupo ? grupo->GetScript(grupo->GetNumScript(c.nombreScript)) : nullptr;
        return s && e->estado->programaActual == s;
    }
    return true;
}

void ListaMiembros::Ordena(std::vector<int32_t>& orden, const float pos[3]) const {
    std::vector<float> d;
    for (int32_t i : orden) d.push_back(Distancia2(entradas[size_t(i)]->ref, pos));
    // Exchange sort on strictly greater neighbours: equal distances keep list order.
    for (size_t pasada = 0; pasada + 1 < orden.size(); pasada++)
        for (size_t k = 0; k + 1 < orden.size() - pasada; k++)
            if (d[k] > d[k + 1]) {
                // Both arrays move together so that d[k] remains the distance of member orden[k].
                std::swap(d[k], d[k + 1]);
                std::swap(orden[k], orden[k + 1]);
            }
}

bool ListaMiembros::Selecciona(const CriterioSeleccion& c, std::vector<RefMiembro>& salida,
                               const Bicho* referencia) const {
    // A count of -1 asks for every member; 0 or any other negative value takes nobody.
    const int32_t n = c.cant == -1 ? cuenta : c.cant;
    const bool invertir = (c.flags & CriterioSeleccion::kInvertir) != 0;
    int32_t tomados = 0;
    bool creadas = false;
    auto recorre = [&](const std::vector<int32_t>& orden) {
        for (int32_t i : orden) {
            if (tomados >= n) break;
            // Inversion flips the whole test, flags included, so a member without a reported
            // status is chosen when kInvertir is set.
            if (Prueba(i, c) != invertir) {
                salida.push_back(entradas[size_t(i)]->ref);
                tomados++;
            }
        }
    };
    std::vector<int32_t> orden;
    for (int32_t i = 0; i < cuenta; i++) orden.push_back(i);
    switch (c.clase) {
        case CriterioSeleccion::CUALQUIERA:
        case CriterioSeleccion::CON_ACTITUD:
        case CriterioSeleccion::CON_SCRIPT: recorre(orden); break;
        case CriterioSeleccion::BICHO: {
            const int32_t i = GetIndiceBicho(c.bicho);
            // A directly named creature still has to be a member and pass the flags, but kInvertir
            // has no effect here or in MIEMBRO.
            if (n > 0 && i >= 0 && Cumple(i, c)) {
                RefMiembro r;
                r.SetCriatura(c.bicho);
                salida.push_back(r);
                tomados++;
                creadas = true;
            }
            break;
        }
        case CriterioSeleccion::MIEMBRO: {
            const int32_t i = GetIndiceRef(c.miembro);
            if (n > 0 && i >= 0 && Cumple(i, c)) {
                salida.push_back(c.miembro);
                tomados++;
            }
            break;
        }
        case CriterioSeleccion::MAS_CERCANO_A_MI:
            // Without a reference creature nothing is chosen by distance, though the kOSinScript
            // filling below can still run.
            if (!referencia) break;
            Ordena(orden, referencia->pos);
            recorre(orden);
            break;
        case CriterioSeleccion::BICHO_MAS_CERCANO_A_POS:
            Ordena(orden, c.pos);
            recorre(orden);
            break;
        case CriterioSeleccion::OCUPA_POSPREDEF:
            if (n <= 0) break;
            // Positions are tried in the order given and the search ends at the first accepted
            // occupant, so this case takes at most one member even when n is larger.
            for (const EntradaNombre* p : c.posiciones) {
                // The occupant is the member standing on that position.
                int32_t ocupante = -1;
                for (int32_t i = 0; i < cuenta && ocupante < 0; i++)
                    if (p && entradas[size_t(i)]->ref.GetPosPredef() == p) ocupante = i;
                if (ocupante < 0) continue;
                if (Cumple(ocupante, c) != invertir) {
                    RefMiembro r;
                    r.SetCriatura(entradas[size_t(ocupante)]->ref.bicho);
                    salida.push_back(r);
                    tomados++;
                    creadas = true;
                    break;
                }
            }
            break;
        default: break;
    }
    // Fills the remaining places with available members running no script, in list order. With n =
    // 3 and one already taken, up to two are added. The class and the other flags are not applied,
    // and YaEsta prevents repeats.
    if (tomados < n && (c.flags & CriterioSeleccion::kOSinScript)) {
        for (int32_t i = 0; i < cuenta && tomados < n; i++) {
            const EntradaMiembro* e = entradas[size_t(i)].get();
            if (!e->estado || !e->estado->valido || e->estado->programaActual || YaEsta(salida, e->ref)) continue;
            salida.push_back(e->ref);
            tomados++;
        }
    }
    return creadas;
}

// Has to run before Serializa, which takes the number of entries to read from cuenta. An entry
// needs at least 36 bytes (32 of name, 4 of kind), so a count of 10 is refused with fewer than 360
// bytes left, before any memory is reserved for it.
int ListaMiembros::SerializaCabecera(int grabar, StreamGrabacion* s) {
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, cargado);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, capacidad);
    s->SerializaInt32(grabar, cuenta);
    if (s->HayError()) return 1;
    if (!grabar && (capacidad < 0 || cuenta < 0 || capacidad > kMaxMiembros || capacidad < cuenta ||
                    int64_t(cuenta) * 36 > s->GetRestante())) {
        s->MarcaError("saved member list count out of range");
        capacidad = cuenta = 0;
        return 1;
    }
    return 0;
}

// Loaded entries have a name, a kind and their script references, but a null estado, so Cumple
// rejects them until RefrescaEstados has reached their resolved objects.
int ListaMiembros::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        const int32_t n = cuenta, c = capacidad;
        entradas.clear();
        entradas.reserve(size_t(c));
        for (int32_t i = 0; i < n; i++) {
            auto e = std::make_unique<EntradaMiembro>();
            s->Serializa(0, e->ref.nombre, 32);
            e->ref.nombre[31] = 0;
            s->SerializaInt32(0, e->ref.clase);
            // Any read error discards the whole list rather than leaving it half loaded.
            if (s->HayError() || SerializaRefsScript(e->refScript, 0, s) || s->HayError()) {
                entradas.clear();
                cuenta = capacidad = 0;
                return 1;
            }
            // Kinds other than 0 and 1 are reduced to -1, which RefrescaEstados passes over.
            if (e->ref.clase < -1 || e->ref.clase > 1) e->ref.clase = -1;
            entradas.push_back(std::move(e));
        }
        cuenta = n;
        capacidad = c;
        return 0;
    }
    for (auto& e : entradas) {
        char nombre[32] = {};
        std::memcpy(nombre, e->ref.nombre, sizeof nombre);
        nombre[31] = 0;
        const size_t largo = std::strlen(nombre);
        // Clears what follows the terminator, so the saved bytes depend only on the name: a
        // 3-letter name is followed by 29 zeros. The copy leaves the entry itself unchanged.
        std::memset(nombre + largo, 0, sizeof nombre - largo);
        s->Serializa(1, nombre, 32);
        s->SerializaInt32(1, e->ref.clase);
        SerializaRefsScript(e->refScript, 1, s);
    }
    return s->HayError() ? 1 : 0;
}
