/*
 * Builds the mission's script groups, starts them, ticks them, passes events on to their shared
 * flags and carries it all through a saved game. Load fills the shared variable table first,
 * because the groups are then loaded against it, and Start must follow before the groups have
 * their events registered. The pointers in grupos are what lookups, ticks and saving walk, while
 * propios_ owns the groups that Load makes, so the two are emptied together. For a saved game the
 * definitions are loaded first, Serializa then fills those same objects in place, and Start binds
 * what was restored.
 */
#include "Juego/ObjetosMundo/GestorGruposScript.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/GrupoScript.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>

namespace {

// A four-character key, the first character in the high byte.
int32_t EmpaquetaClave(const char* t) {
    // The unsigned accumulator lets a character of 0x80 or more reach the top byte without signed
    // overflow. "ABCD" gives 0x41424344. Four bytes are read whatever the text's length, so the
    // buffer must hold at least four.
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v = (v << 8) | uint8_t(t[i]);
    return int32_t(v);
}

// Sets a declared flag variable; other types are left as they are.
void PonBool(Variables& v, int32_t indice, uint8_t valor) {
    // The type test has to come before the static_cast, which checks nothing itself: another kind
    // of value would be written through the wrong type.
    Variable* var = indice >= 0 ? v.GetValor(indice) : nullptr;
    if (var && var->valor && var->GetTipo() == TDS_BOOL) static_cast<ValorBool*>(var->valor.get())->valor = valor;
}

} // namespace

GestorGruposScript::GestorGruposScript() { variables.Init(nullptr); }

// Defined here, where GrupoScript is complete, because destroying the unique_ptr elements needs
// the whole type.
GestorGruposScript::~GestorGruposScript() = default;

// Drops the raw pointers before their owners, and leaves the variable table in the state the
// constructor gives it.
void GestorGruposScript::Libera() {
    grupos.clear();
    propios_.clear();
    varEventos.clear();
    variables.Free();
    variables.Init(nullptr);
}

// Without a list, or with DESACTIVAR_GRUPOS present, the load still succeeds and simply has no
// groups.
int GestorGruposScript::Load(const NodoMsb* nodo, bool desdePartida) {
    if (cargado) Libera();
    cargado = 0;
    fallido = 0;
    iniciado_ = 0;
    desdePartida_ = desdePartida ? 1 : 0;
    grupos.clear();
    propios_.clear();
    varEventos.clear();
    const NodoMsb* lista = nodo ? nodo->FindTag("LISTA_GRUPOS") : nullptr;
    if (lista && !nodo->FindTag("DESACTIVAR_GRUPOS")) {
        variables.Init(nullptr);
        int r = variables.Load(nodo, false, nullptr, false);
        if (r) std::fprintf(stderr, "script groups: bad shared VARIABLES\n");
        const int32_t n = lista->GetNumElementos();
        // A non-zero r from the variables or from one group stops both loops, so the first error
        // is the one returned.
        for (int32_t i = 0; i < n && r == 0; i++) {
            propios_.push_back(std::make_unique<GrupoScript>());
            grupos.push_back(propios_.back().get());
            r = grupos.back()->Load(lista->GetElemento(i), i, &variables);
        }
        // A second pass, so that every group of the list has been created and loaded before the
        // first one sets up its scripts.
        for (int32_t i = 0; i < n && r == 0; i++)
            r = grupos[size_t(i)]->Init_ScriptDeGrupo(lista->GetElemento(i), desdePartida);
        if (r) {
            Libera();
            fallido = 1;
            return r;
        }
    }
    // For a saved game the bindings stay empty here; Serializa sizes and fills them.
    const NodoMsb* eventos = nodo && !desdePartida ? nodo->FindTag("VAR_EVENTOS") : nullptr;
    for (int32_t i = 0; eventos && i < eventos->GetNumElementos(); i++) {
        const NodoMsb* par = eventos->GetElemento(i);
        char clave[32] = {}, nombre[32] = {};
        if (const NodoMsb* e = par ? par->GetElemento(0) : nullptr) e->CopyCadena(clave, int32_t(sizeof clave));
        if (const NodoMsb* v = par ? par->GetElemento(1) : nullptr) v->CopyCadena(nombre, int32_t(sizeof nombre));
        VarEvento ve;
        ve.evento = EmpaquetaClave(clave);
        // An unknown name still adds an entry, with a negative index that PonBool ignores.
        ve.variable = nombre[0] ? variables.FindIndice(nombre) : -1;
        if (ve.variable < 0) std::fprintf(stderr, "script groups: VAR_EVENTOS names an undeclared variable\n");
        // The flag starts at 0 whatever its declaration says, and OnEvento raises it.
        PonBool(variables, ve.variable, 0);
        varEventos.push_back(ve);
    }
    // GetGrupo returns the first match, so a second group of the same name could not be reached by
    // name.
    if (HayNombresRepetidos()) {
        std::fprintf(stderr, "script groups: two groups share a name\n");
        Libera();
        fallido = 1;
        return 1;
    }
    cargado = 1;
    return 0;
}

// Only the first call after a load runs InitScripts and Valida; later calls just resolve restored
// references. A failed Valida is reported in the result but does not stop the remaining steps.
int GestorGruposScript::Start() {
    int r = 0;
    if (!iniciado_) {
        for (GrupoScript* g : grupos) g->InitScripts();
        if (variables.Valida() == 1) r = 1;
        // Definitions read again for a saved game: its queued requests bind too.
        if (desdePartida_)
            for (GrupoScript* g : grupos) g->ResuelveRestaurados();
        iniciado_ = 1;
        desdePartida_ = 0;
    } else {
        // After a saved game: the restored members and requests bind to the restored creatures.
        for (GrupoScript* g : grupos) g->ResuelveRestaurados();
    }
    for (GrupoScript* g : grupos) g->RegistraEventos();
    return r;
}

void GestorGruposScript::Actualiza() {
    for (GrupoScript* g : grupos)
        if (g->cargado) g->Update();
}

// There is no early exit, since several variables may be bound to one key. The key must be packed
// as EmpaquetaClave does it.
void GestorGruposScript::OnEvento(int32_t evento) {
    for (const VarEvento& ve : varEventos)
        if (ve.evento == evento) PonBool(variables, ve.variable, 1);
}

GrupoScript* GestorGruposScript::GetGrupo(const char* n, int32_t* indice) const {
    for (size_t i = 0; i < grupos.size(); i++) {
        if (grupos[i] && IgualTextoSinCaso(grupos[i]->GetNombre(), n)) {
            if (indice) *indice = int32_t(i);
            return grupos[i];
        }
    }
    if (indice) *indice = -1;
    return nullptr;
}

GrupoScript* GestorGruposScript::GetGrupoN(int32_t i) const {
    return i >= 0 && size_t(i) < grupos.size() ? grupos[size_t(i)] : nullptr;
}

GrupoScript* GestorGruposScript::GetGrupoDeBicho(const Bicho* b, int32_t* indice) const {
    for (size_t i = 0; b && i < grupos.size(); i++) {
        if (grupos[i]->miembros.IsMiembro(b)) {
            if (indice) *indice = int32_t(i);
            return grupos[i];
        }
    }
    if (indice) *indice = -1;
    return nullptr;
}

GrupoScript* GestorGruposScript::GetGrupoDeMiembro(const RefMiembro& r, int32_t* indice) const {
    for (size_t i = 0; i < grupos.size(); i++) {
        if (grupos[i]->miembros.IsMiembroRef(r)) {
            if (indice) *indice = int32_t(i);
            return grupos[i];
        }
    }
    if (indice) *indice = -1;
    return nullptr;
}

// The creature leaves its present group before the new one is looked up, so a name that matches no
// group leaves it in none.
void GestorGruposScript::CambiaMiembroDeGrupo(Bicho* b, const char* grupo) {
    if (!b) return;
    if (GrupoScript* actual = GetGrupoDeBicho(b)) actual->miembros.RemoveBicho(b);
    if (GrupoScript* nuevo = GetGrupo(grupo)) nuevo->miembros.AddBicho(b);
}

void GestorGruposScript::PasaMiembros(const char* destino, const char* origen) {
    GrupoScript* d = GetGrupo(destino);
    GrupoScript* o = GetGrupo(origen);
    if (!d || !o || d == o) return;
    // Going from the last entry down, a removal does not shift the entries still to be visited.
    for (int32_t i = o->miembros.GetNum() - 1; i >= 0; i--) {
        EntradaMiembro* e = o->miembros.GetEntrada(i);
        if (!e || !e->ref.IsDisponible() || e->ref.clase != 0 || !e->ref.bicho) continue;
        // Copied out first, because the entry may not survive the removal.
        Bicho* b = e->ref.bicho;
        o->miembros.RemoveBicho(b);
        d->miembros.AddBicho(b);
    }
}

bool GestorGruposScript::HayNombresRepetidos() const {
    for (size_t i = 0; i < grupos.size(); i++)
        for (size_t j = i + 1; j < grupos.size(); j++)
            if (IgualTextoSinCaso(grupos[i]->GetNombre(), grupos[j]->GetNombre())) return true;
    return false;
}

// One path serves both directions, so the order of the calls is the saved layout: any change to it
// must hold for writing and reading alike.
int GestorGruposScript::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t relleno[2] = {};
    int32_t numVar = int32_t(varEventos.size());
    int32_t numGrupos = int32_t(grupos.size());
    s->SerializaUint8(grabar, cargado);
    s->SerializaUint8(grabar, fallido);
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, numVar);
    s->SerializaInt32(grabar, numGrupos);
    if (s->HayError()) return 1;
    // The groups' definitions come from the mission: the save must hold the same ones.
    if (!grabar && numGrupos != int32_t(grupos.size())) {
        s->MarcaError("script groups: the saved count is not the mission's");
        return 1;
    }
    uint32_t presente = numVar > 0 ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (!grabar) {
        if (!presente) numVar = 0;
        // Each binding takes two 4-byte words, so 3 bindings need 24 bytes left in the stream. The
        // check comes before the allocation, and the 64-bit product cannot overflow.
        if (numVar < 0 || int64_t(numVar) * 8 > s->GetRestante()) {
            s->MarcaError("script groups: saved event binding count out of range");
            return 1;
        }
        varEventos.assign(size_t(numVar), VarEvento());
    }
    for (VarEvento& ve : varEventos) {
        s->SerializaInt32(grabar, ve.evento);
        s->SerializaInt32(grabar, ve.variable);
        // -1 is valid, as it marks an undeclared name; with 5 variables the accepted range is -1
        // to 4.
        if (!grabar && (ve.variable < -1 || ve.variable >= variables.GetNumero())) {
            s->MarcaError("script groups: a saved event binding names no variable");
            return 1;
        }
    }
    if (s->HayError()) return 1;
    if (numGrupos > 0) {
        int32_t n = variables.GetNumero(), conPadre = 0;
        s->SerializaInt32(grabar, n);
        s->SerializaInt32(grabar, conPadre);
        if (s->HayError()) return 1;
        if (n != variables.GetNumero()) {
            s->MarcaError("script groups: the saved shared variables are not the declared ones");
            return 1;
        }
        if (variables.Serializa(grabar, s)) return 1;
    }
    for (GrupoScript* g : grupos) {
        if (g->SerializaBloque(grabar, s) || g->Serializa(grabar, s)) {
            // An error already marked by the group is kept, being more precise than this one.
            if (!s->HayError()) s->MarcaError("script groups: a saved group does not hold");
            return 1;
        }
    }
    return s->HayError() ? 1 : 0;
}
