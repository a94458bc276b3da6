// Item questions and stacking rules.
#include "Juego/Bichos/ObjetosBicho.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/LimitesInventario.h"

#include <initializer_list>

namespace {

// Answers how many units an item holds, whether two items can be merged and whether one can be
// split, from its kind and its data words. The meaning of a word depends on the kind: a weapon
// keeps its count in word 0 and its ammunition in word 1, while a TPB_CARGADOR has these two
// swapped and its weapon index in word 2. PuedeJuntarObjetos applies the limits and PuedenJuntarse
// narrows its answer by kind. JuntaCargadores and AddMunicionDeCargador change the items without
// testing a limit, so that must be asked beforehand.
int32_t W(const Bicho* b, int i) { return b && b->datosTipo ? b->datosTipo->palabras[i] : 0; }
void SumaW(Bicho* b, int i, int32_t v) {
    if (b && b->datosTipo) b->datosTipo->palabras[i] = int32_t(uint32_t(b->datosTipo->palabras[i]) + uint32_t(v));
}

// Unsigned, as the limits are compared; the sums wrap instead of overflowing.
uint32_t U(int32_t v) { return uint32_t(v); }

bool Ilimitada(const Bicho* b) { return W(b, 1) == MUNICION_ILIMITADA; }

bool DentroDeRetales(const Bicho* uniforme, const Bicho* trapos) {
    // Word 6 is the number of uniforms stacked, so the ceiling grows with it: with a maximum of 10
    // per uniform, a stack of 2 holding 15 pieces takes 5 more but not 6.
    const int64_t piezas = int64_t(W(uniforme, 4)) + W(trapos, 0);
    return piezas <= int64_t(GetMaxRetalesUniforme()) * W(uniforme, 6);
}

bool Es(uint32_t tipo, std::initializer_list<uint32_t> tipos) {
    for (uint32_t t : tipos)
        if (t == tipo) return true;
    return false;
}

} // namespace

int32_t GetIndiceArmaDeTipo(uint32_t tipo) {
    // These indices are compared with word 2 of a TPB_CARGADOR, so renumbering one breaks that
    // match. Kind 35 and TPB_TIRACHINAS have an index although EsArma rejects them.
    switch (tipo) {
        case TPB_PISTOLA: return 1;
        case TPB_RIFLE_FRANCO: return 2;
        case TPB_RIFLE: return 3;
        case TPB_METRALLETA: return 4;
        case TPB_ARPON: return 5;
        case 35: return 6;
        case TPB_BAZOOKA: return 7;
        case TPB_TIRACHINAS: return 8;
        default: return 0;
    }
}

bool EsArma(uint32_t t) {
    return Es(t, {TPB_PISTOLA, TPB_RIFLE, TPB_RIFLE_FRANCO, TPB_BAZOOKA, TPB_METRALLETA, TPB_ARPON});
}

int32_t GetCantidadObjeto(const Bicho* b) {
    if (!b || !b->datosTipo) return 0;
    const uint32_t t = b->tipo;
    if (EsArma(t) || Es(t, {TPB_BOTIQUIN, TPB_GRANADA, TPB_JERINGUILLA, TPB_MOLOTOV, TPB_AMPOLLA, TPB_LATA_COMIDA,
                            TPB_BOMBA_HUMO, TPB_BOMBA_GAS}))
        return W(b, 0);
    if (t == TPB_CARGADOR || t == TPB_TABACO) return W(b, 1);
    if (t == TPB_MINA || t == TPB_MINACONTRACARRO) return W(b, 2);
    if (t == TPB_TRAJEGENERICO) return W(b, 0) == 4 ? W(b, 6) : 0;
    if (t == TPB_ESCALA_SABANA) return W(b, 45);
    return 0;
}

int32_t GetMunicionObjeto(const Bicho* b) {
    if (!b) return 0;
    if (EsArma(b->tipo)) return W(b, 1);
    return b->tipo == TPB_CARGADOR ? W(b, 0) : 0;
}

int32_t GetMunicion(const Bicho* b) { return W(b, 1); }

bool EsArmaConMunicion(const Bicho* b) { return b && EsArma(b->tipo) && !Ilimitada(b); }

bool EsTipo80Sub4(const Bicho* b) { return b && b->tipo == TPB_TRAJEGENERICO && W(b, 0) == 4; }

bool EsObjetoApilable(const Bicho* b) {
    if (!b) return false;
    if (EsArma(b->tipo)) return EsArmaConMunicion(b);
    return EsTipo80Sub4(b) ||
           Es(b->tipo, {TPB_CARGADOR, TPB_TABACO, TPB_BOTIQUIN, TPB_GRANADA, TPB_MINA, TPB_MINACONTRACARRO,
                        TPB_JERINGUILLA, TPB_MOLOTOV, TPB_AMPOLLA, TPB_LATA_COMIDA, TPB_BOMBA_HUMO, TPB_TRAPOS,
                        TPB_BOMBA_GAS, TPB_ESCALA_SABANA, TPB_DOCS_ZEZIDIV});
}

bool IsDivisible(const Bicho* b) {
    if (!b) return false;
    if (EsArma(b->tipo)) return EsArmaConMunicion(b) && U(W(b, 1)) > 1;
    // The minimum applies to the whole stack: with 3 pieces per uniform and 2 uniforms, 6 pieces
    // are too few and 7 are enough.
    if (EsTipo80Sub4(b)) return int64_t(W(b, 4)) > int64_t(GetMinRetalesUniforme()) * W(b, 6);
    return false;
}

bool PuedeJuntarObjetos(const Bicho* b, const Bicho* o) {
    if (!b || !o) return false;
    const uint32_t t = b->tipo;
    if (EsArma(t)) {
        // Both the counts and the ammunition must fit. With a limit of 30 rounds, 20 and 10 pass,
        // 20 and 11 do not.
        if (o != b && o->tipo == t && !Ilimitada(b) && !Ilimitada(o) &&
            U(GetMaxFusionables(t)) >= U(W(b, 0)) + U(W(o, 0)) && U(GetMaxMunicion(t)) >= U(W(b, 1)) + U(W(o, 1)))
            return true;
        return o->tipo == TPB_CARGADOR && W(o, 2) == GetIndiceArmaDeTipo(t) && !Ilimitada(b) &&
               U(GetMaxMunicion(t)) >= U(W(b, 1)) + U(W(o, 0));
    }
    if (t == TPB_CARGADOR) {
        // Between two TPB_CARGADOR only the ammunition is limited; their counts in word 1 are not
        // looked at.
        if (o != b && o->tipo == TPB_CARGADOR && W(o, 2) == W(b, 2))
            return U(GetMaxMunicionCargador(o)) >= U(W(b, 0)) + U(W(o, 0));
        return EsArmaConMunicion(o) && GetIndiceArmaDeTipo(o->tipo) == W(b, 2) &&
               U(GetMaxMunicion(o->tipo)) >= U(W(b, 0)) + U(W(o, 1));
    }
    if (Es(t, {TPB_TABACO, TPB_BOTIQUIN, TPB_GRANADA, TPB_MINA, TPB_MINACONTRACARRO, TPB_MOLOTOV, TPB_LATA_COMIDA,
               TPB_BOMBA_HUMO, TPB_BOMBA_GAS, TPB_ESCALA_SABANA}))
        return o->tipo == t && U(GetMaxFusionables(t)) >= U(GetCantidadObjeto(b)) + U(GetCantidadObjeto(o));
    // Each TPB_AMPOLLA unit is worth three here: with a limit of 10, a TPB_JERINGUILLA holding 4
    // accepts 2 of them, since 4 + 3 * 2 = 10, but not 3.
    if (t == TPB_JERINGUILLA) return o->tipo == TPB_AMPOLLA && U(GetMaxFusionables(t)) >= U(W(b, 0)) + 3 * U(W(o, 0));
    if (t == TPB_AMPOLLA) {
        if (o->tipo == TPB_AMPOLLA) return U(GetMaxFusionables(t)) >= U(W(b, 0)) + U(W(o, 0));
        return o->tipo == TPB_JERINGUILLA && U(GetMaxFusionables(TPB_JERINGUILLA)) >= U(W(o, 0)) + 3 * U(W(b, 0));
    }
    if (t == TPB_TRAJEGENERICO) {
        if (!EsTipo80Sub4(b)) return false;
        if (EsTipo80Sub4(o) && W(o, 1) == W(b, 1)) return U(GetMaxFusionables(t)) >= U(W(b, 6)) + U(W(o, 6));
        return o->tipo == TPB_TRAPOS && DentroDeRetales(b, o);
    }
    if (t == TPB_TRAPOS) return EsTipo80Sub4(o) && W(o, 1) == W(b, 1) && DentroDeRetales(o, b);
    if (t == TPB_DOCS_ZEZIDIV) return o->tipo == TPB_DOCS_ZEZIDIV;
    return false;
}

bool PuedenJuntarse(const Bicho* b, const Bicho* o) {
    if (!PuedeJuntarObjetos(b, o)) return false;
    // A TPB_CARGADOR given first goes only with its own kind or a TPB_PISTOLA. For the other
    // weapons the answer can be true only with the weapon as the first argument.
    if (b->tipo == TPB_CARGADOR) return o->tipo == TPB_CARGADOR || o->tipo == TPB_PISTOLA;
    return EsArma(b->tipo) ||
           Es(b->tipo, {TPB_TABACO, TPB_BOTIQUIN, TPB_GRANADA, TPB_MINA, TPB_MINACONTRACARRO, TPB_JERINGUILLA,
                        TPB_MOLOTOV, TPB_TRAJEGENERICO, TPB_AMPOLLA, TPB_LATA_COMIDA, TPB_BOMBA_HUMO, TPB_TRAPOS,
                        TPB_BOMBA_GAS, TPB_ESCALA_SABANA, TPB_DOCS_ZEZIDIV});
}

Bicho* FindObjetoJuntable(const Bicho* portador, const Bicho* b) {
    if (!portador || !portador->contenido || !b || !EsArmaConMunicion(b)) return nullptr;
    auto& lista = portador->contenido->GetLista();
    for (IteradorLista<EntradaContenido*> it(lista); !it.IsFin(); it.Next()) {
        Bicho* o = it.Get()->bicho;
        // The first match in list order wins. Only the kind and unlimited ammunition are tested,
        // so the result may still exceed the limits of PuedeJuntarObjetos.
        if (o && o != b && o->tipo == b->tipo && !Ilimitada(o)) return o;
    }
    return nullptr;
}

void JuntaCargadores(Bicho* c, Bicho* o) {
    if (!c || !o || c == o || c->tipo != TPB_CARGADOR || o->tipo != TPB_CARGADOR || W(c, 2) != W(o, 2)) return;
    // Without this test, a c that has no data would take nothing while o was still emptied, and
    // its contents would be lost.
    if (!c->datosTipo || !o->datosTipo) return;
    SumaW(c, 0, W(o, 0));
    SumaW(c, 1, W(o, 1));
    // o is emptied but stays in existence. If c has 5 rounds and count 1, and o has 7 and 2, c
    // ends with 12 and 3 and o with zeros.
    o->datosTipo->palabras[0] = o->datosTipo->palabras[1] = 0;
}

void AddMunicionDeCargador(Bicho* arma, const Bicho* c) {
    if (!arma || !c || c->tipo != TPB_CARGADOR || W(c, 2) != GetIndiceArmaDeTipo(arma->tipo)) return;
    // c keeps its rounds, so the caller has to empty or remove it, or they would count twice.
    SumaW(arma, 1, W(c, 0));
}
