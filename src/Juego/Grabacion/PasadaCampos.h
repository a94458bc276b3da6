// One walk over a behaviour's saved block in a fixed field order: after the first failure nothing
// more is transferred and ok stays false. Fields a behaviour does not keep yet travel as their
// cleared values (empty references, zero words) and are skipped on load, so the block keeps its
// layout.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <memory>
#include <new>

class Bicho;
class ObjetoMundo;

// Strict forms of the field helpers (defined with them): a loaded 32-byte name without its
// terminator, or a character's name that finds no character, fails the stream, the latter naming
// the token.
int SerializaNombreFijoTerminado(int grabar, char* nombre, StreamGrabacion* s);
int SerializaRefBichoHallado(int grabar, Bicho*& campo, StreamGrabacion* s);
int SerializaRefSeguraBichoHallado(int grabar, RefSegura& ref, StreamGrabacion* s);

struct PasadaCampos {
    PasadaCampos(int grabar, StreamGrabacion* stream, const char (&tag)[4])
        : g(grabar), s(stream), etiqueta{tag[0], tag[1], tag[2], tag[3]} {}

    int g;
    StreamGrabacion* s;
    char etiqueta[4];
    bool ok = true;
    // A strict load fails on a tag other than the one written, a 32-byte text without its
    // terminator and a character's name that finds no character.
    bool estricto = false;

    bool Sigue() {
        if (ok && s->HayError()) ok = false;
        return ok;
    }
    void Falla(const char* motivo) {
        if (ok && motivo && !s->HayError()) s->MarcaError(motivo);
        ok = false;
    }
    void Haz(int resultado) {
        if (resultado) ok = false;
        Sigue();
    }
    void I32(int32_t& v) {
        if (Sigue()) s->SerializaInt32(g, v);
    }
    void U32(uint32_t& v) {
        if (Sigue()) s->SerializaUint32(g, v);
    }
    void U8(uint8_t& v) {
        if (Sigue()) s->SerializaUint8(g, v);
    }
    void F32(float& v) {
        if (Sigue()) s->SerializaFloat(g, v);
    }
    // A 32-byte name.
    void Texto(char* t) {
        if (Sigue()) Haz(estricto ? SerializaNombreFijoTerminado(g, t, s) : SerializaNombreFijo(g, t, s));
    }
    void Pos(PosMundo& p) {
        if (Sigue()) Haz(SerializaPosMundo(g, p, s));
    }
    void Ref(Bicho*& b) {
        if (Sigue()) Haz(estricto ? SerializaRefBichoHallado(g, b, s) : SerializaRefBicho(g, b, s));
    }
    // A safe reference saved as a plain entity reference.
    void RefSegRef(RefSegura& r) {
        Bicho* b = g ? GetObjetivo<Bicho>(r) : nullptr;
        Ref(b);
        if (!g && ok) RefSegura::Set(&r, b);
    }
    void RefSeg(RefSegura& r) {
        if (Sigue()) Haz(estricto ? SerializaRefSeguraBichoHallado(g, r, s) : SerializaRefSeguraBicho(g, r, s));
    }
    // The block's four-character tag; a load that is not strict takes it as it comes.
    void Etiqueta() {
        char e[4] = {etiqueta[0], etiqueta[1], etiqueta[2], etiqueta[3]};
        if (!Sigue()) return;
        if (estricto)
            Haz(SerializaEtiqueta(g, e, s));
        else
            s->Serializa(g, e, 4);
    }

    // The closing tag, walked even after a failure (a failed stream transfers nothing); true
    // when the whole block went through.
    bool Cierra() {
        const bool hecho = Sigue();
        char e[4] = {etiqueta[0], etiqueta[1], etiqueta[2], etiqueta[3]};
        if (hecho && estricto)
            SerializaEtiqueta(g, e, s);
        else
            s->Serializa(g, e, 4);
        return hecho && !s->HayError();
    }

    // Cleared values of saved fields the behaviour does not keep.
    void I32s(int n) {
        for (int i = 0; i < n; i++) {
            int32_t v = 0;
            I32(v);
        }
    }
    void U8s(int n) {
        for (int i = 0; i < n; i++) {
            uint8_t v = 0;
            U8(v);
        }
    }
    void RefVacia() {
        Bicho* b = nullptr;
        Ref(b);
    }
    void PosVacia() {
        PosMundo p;
        Pos(p);
    }
    void RefDuenoVacia() {
        ObjetoMundo* o = nullptr;
        if (Sigue()) Haz(SerializaRefBichoDueno(g, o, s));
    }
    void TextoVacio() {
        char t[kLargoNombreFijo] = {};
        Texto(t);
    }
    // Safe reference, position, owner reference, two positions, kind byte.
    void ObjetivoVacio() {
        RefVacia();
        PosVacia();
        RefDuenoVacia();
        PosVacia();
        PosVacia();
        U8s(1);
    }
    // A presence word that must be clear: the behaviour owns no such object yet.
    void AusenteObligado(const char* motivo) {
        uint32_t presente = 0;
        U32(presente);
        if (Sigue() && presente) Falla(motivo);
    }
    // An owned object: a presence word, then its block; a load creates the object when present.
    template <class T, class Bloque> void Propio(std::unique_ptr<T>& p, Bloque bloque) {
        uint32_t presente = g && p ? 1 : 0;
        U32(presente);
        if (!Sigue()) return;
        if (!g) {
            if (!presente) {
                p.reset();
                return;
            }
            if (!p) p.reset(new (std::nothrow) T);
            if (!p) return Falla("saved component: out of memory");
        } else if (!p) {
            return;
        }
        Haz(bloque(*p));
    }

    static constexpr int kLargoNombreFijo = 32;
};
