// Script groups (stand-in): their scripts and flags, and the group lookups of the world's manager.
#include "Juego/Mision/GrupoScript.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/TextoSinCaso.h"

GrupoScript::GrupoScript() {
    miembros.grupo = this;
    variables.Init(nullptr);
}

Script* GrupoScript::CargaScript(const NodoMsb* nodo) {
    auto s = std::make_unique<Script>();
    if (s->Load(this, nodo, int32_t(scripts_.size()), &variables) != 0) return nullptr;
    return AddScript(std::move(s));
}

Script* GrupoScript::AddScript(std::unique_ptr<Script> s) {
    s->grupo = this;
    s->numero = int32_t(scripts_.size());
    if (s->variables && !s->variables->padre) s->variables->padre = &variables;
    scripts_.push_back(std::move(s));
    return scripts_.back().get();
}

Script* GrupoScript::GetScript(int32_t n) const {
    return n >= 0 && size_t(n) < scripts_.size() ? scripts_[size_t(n)].get() : nullptr;
}

int32_t GrupoScript::GetNumScript(const char* n) const {
    for (size_t i = 0; i < scripts_.size(); i++) {
        if (IgualTextoSinCaso(scripts_[i]->nombre, n)) return int32_t(i);
    }
    return -1;
}

int32_t GrupoScript::GetIndiceScript(const Script* s) const {
    for (size_t i = 0; i < scripts_.size(); i++) {
        if (scripts_[i].get() == s) return int32_t(i);
    }
    return -1;
}

uint32_t GrupoScript::GetMascaraFlag(const char* n) const {
    for (size_t i = 0; i < flagsConfigurables.size() && i < 20; i++) {
        if (IgualTextoSinCaso(flagsConfigurables[i].c_str(), n)) return 1u << (12 + i);
    }
    return 0;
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

GestorGruposScript* GetGestorGruposScript() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->gruposScript.get() : nullptr;
}
