// A target: an entity or a handling point of an entity, held through safe references so that it
// empties itself when the target goes away, with the positions that were valid when it was set.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class StreamGrabacion;
struct PuntoManejo;

// What a sense saw: the seen entity or handling point, a kind byte and the position.
struct RegistroVisto {
    RefSegura ref;
    uint8_t tipo = 0;
    PosMundo pos;
};

class Objetivo {
public:
    Objetivo() = default;
    // Full copies: both references, the three positions and the kind.
    Objetivo(const Objetivo& otro) { CopiaCompleta(otro); }
    Objetivo& operator=(const Objetivo& otro) {
        if (this != &otro) CopiaCompleta(otro);
        return *this;
    }

    // Both references unlinked and every field zeroed.
    void Clear();
    void Reset() { Clear(); }

    // Each setter clears first. A null entity or point leaves the target empty.
    void SetBicho(Bicho* b);
    void SetPuntoManejo(PuntoManejo* p);
    void SetBichoPos(Bicho* b, const PosMundo& pos);
    void SetPuntoManejoPos(PuntoManejo* p, const PosMundo& pos);
    // A target given only by a position: no reference, the position where a handling point's would
    // be (so that it is saved and read as one). A position without a floor polygon leaves it empty.
    void SetPosicion(const PosMundo& pos);
    // The reference's entity (empty when it is empty) with the position that follows it.
    void SetFromRefBicho(const RefSegura& ref, const PosMundo& pos);
    // The reference's handling point with the point's and the owner's positions.
    void SetFromRefPunto(const RefSegura& ref, const PosMundo& enPunto, const PosMundo& enDueno);
    void CopyPunto(const RefSegura& ref, const PosMundo& enPunto, const PosMundo& enDueno) {
        SetFromRefPunto(ref, enPunto, enDueno);
    }
    // Nothing when the record holds no entity (no point).
    void SetFromOrdenBicho(const RegistroVisto& r);
    void SetFromOrdenPunto(const RegistroVisto& r);
    // The other's entity, else its point, else empty; copying onto itself keeps the references.
    void Copy(const Objetivo& otro);
    // The entity and its position only; kind 0.
    void CopyBicho(const Objetivo& otro);
    // Refreshes the copied positions from the entity, or from the point and its owner.
    void Update();

    // The entity, else the handling point's owner, else null.
    Bicho* GetBicho() const;
    PuntoManejo* GetPuntoManejo() const;
    bool HasBicho() const { return bicho.objetivo != nullptr; }
    bool HasPunto() const { return punto.objetivo != nullptr; }
    // Empty of references: a target given only by a position is empty too.
    bool IsVacio() const { return !HasBicho() && !HasPunto(); }
    // Set by SetPosicion: a handling point that went away leaves its owner's position behind, an
    // entity that went away nothing where a point's would be.
    bool HasPosicion() const { return IsVacio() && posPunto.poligono != nullptr && posDueno.poligono == nullptr; }
    // An entity, a handling point or a position.
    bool HasAlgo() const { return !IsVacio() || HasPosicion(); }
    const PosMundo& GetPosicion() const { return HasBicho() ? posicion : posPunto; }
    const PosMundo& GetPosDueno() const { return HasBicho() ? posicion : posDueno; }
    // The index of the target polygon's sector in the world's sector table; -1 when empty, without
    // a polygon or beyond the table.
    int32_t GetEscenario() const;
    bool IsMismo(const Objetivo& otro) const;
    // The entity by token and its position, the handling point by its owner's token (after a
    // presence word) and the point's and owner's positions, then the kind byte. A load clears
    // first; a name the world no longer has loads as none. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);
    // The fewest bytes a saved target takes.
    static constexpr int32_t kBytesMinimos = 4 + 20 + 4 + 20 + 20 + 1;
    bool IsDistinto(const Objetivo& otro) const { return !IsMismo(otro); }

    RefSegura bicho;
    PosMundo posicion;
    RefSegura punto;
    PosMundo posPunto;
    PosMundo posDueno;
    uint8_t tipo = 0;

private:
    void CopiaCompleta(const Objetivo& otro);
};
