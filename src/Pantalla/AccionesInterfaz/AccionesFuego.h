// The firing, watching and binocular actions: the machine gun, harpoon, bazooka, flamethrower and
// pistol; watching a zone, a corner post and a window; looking through binoculars.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// The order types these actions give.
struct OrdenesFuego {
    enum : int32_t {
        V_DISPARA_PISTOLA_A_BICHO = 5,
        V_DISPARA_PISTOLA_A_POSICION = 8,
        V_APUNTA_A_DIRECCION = 16,
        V_VIGILA_ZONA = 142,
        V_VIGILA_COMO_ESTES = 143,
        V_VIGILA_EN_VENTANA = 149,
        V_DEJA_DE_VIGILAR_EN_VENTANA = 150,
        V_DESAPOSTATE = 154,
        V_DISPARA_LANZALLAMAS = 162,
        V_DEJA_DISPARAR_LANZALLAMAS = 163,
        V_DISPARA_BAZOOKA_A_BICHO = 166,
        V_DISPARA_BAZOOKA_A_DUMMY = 167,
        V_DISPARA_BAZOOKA_A_POSICION = 168,
        V_MIRA_CON_PRISMATICOS = 171,
        V_GUARDA_PRISMATICOS = 172,
        V_DISPARA_ARPON_A_BICHO = 230,
        V_DISPARA_ARPON_A_POSICION = 231,
        V_DISPARA_ARPON_A_DUMMY = 232,
        V_DISPARA_METRALLETA_A_BICHO = 239,
        V_DISPARA_METRALLETA_A_POSICION = 240,
        V_DISPARA_METRALLETA_A_DUMMY = 241,
    };
};

// Whether the owner may watch the zone of the pointed floor: a crowd character, or one whose weapon
// in hand is ready, allowed and loaded; and the floor lies in the owner's scenario (or, while it
// uses a window, in that of its dummy's floor).
bool PuedeVigilarZona(const Bicho* dueno, const InfoPuntero& info);

// The machine gun, the harpoon and the bazooka share the cursors, the target mask and the right
// button: it disarms unless the owner is still drawing its weapon. Their initialisation takes only
// once: a second one answers 1.
class AIDispararArmaPesada : public AccionInterfaz {
public:
    int Init() {
        const uint8_t antes = inicializada;
        if (!antes) {
            Libera();
            AccionInterfaz::Init();
        }
        return antes;
    }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;
    // Aims at the floor under the pointer while the weapon is out and the cursor is not the
    // not-possible one.
    void OnMueve(const MensajeRaton& mensaje, Bicho* dueno) override;

protected:
    // A shot order at the entity, the dummy or the point under the pointer; type 0 for none.
    virtual void OrdenDisparo(const InfoPuntero& info, Bicho* dueno, Orden& o) = 0;
    // The click: a shot on 514 and 520 (modifier 1), the watch rule on the code given (0: none) with
    // Ctrl alone.
    void OnRatonArma(const MensajeRaton& m, Bicho* dueno, uint32_t codigoVigilar);
};

class AIDispararMetralleta : public AIDispararArmaPesada {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;

protected:
    void OrdenDisparo(const InfoPuntero& info, Bicho* dueno, Orden& o) override;
};

class AIDispararArpon : public AIDispararArmaPesada {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;

protected:
    void OrdenDisparo(const InfoPuntero& info, Bicho* dueno, Orden& o) override;
};

// The bazooka fires at a point only when it is reachable now and no batch records or plays; the
// right-button press with Ctrl watches.
class AIBazooka : public AIDispararArmaPesada {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;

protected:
    void OrdenDisparo(const InfoPuntero& info, Bicho* dueno, Orden& o) override;
};

// The flame lasts while the left button is held; disarming stops it.
class AILanzallamas : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    // Entities that are not fire targets.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    void OnMueve(const MensajeRaton& mensaje, Bicho* dueno) override;
    void Desarma() override;
};

class AIDispararPistola : public AccionInterfaz {
public:
    int Init() {
        cursorSi = 3;
        cursorNo = 4;
        mascaraObjetivo = 0x2;
        return AccionInterfaz::Init();
    }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    // The initialised byte, then the two cursors and the mask (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cursorSi = 0;
    int32_t cursorNo = 0;
    uint32_t mascaraObjetivo = 0;
};

// A click on the floor watches that zone; the right button watches where the character faces.
class AIVigilar : public AccionInterfaz {
public:
    virtual int Init() { return AccionInterfaz::Init(); }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// At a corner post: Ctrl with the right button watches the zone, the right button alone leaves.
class AIApostarse : public AccionInterfaz {
public:
    virtual int Init() { return AccionInterfaz::Init(); }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// Watching from a window: a click on a window watches from it, elsewhere on the floor walks; the
// right button stops watching.
class AIVigilarEnVentana : public AccionInterfaz {
public:
    virtual int Init(int32_t no, int32_t si, int32_t objetivo, int32_t soltar) {
        cursorNo = no;
        cursorSi = si;
        ordenObjetivo = objetivo;
        ordenSoltar = soltar;
        return AccionInterfaz::Init();
    }
    // A window in play.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    // The initialised byte, then the two cursors and the two orders (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cursorNo = 0;
    int32_t cursorSi = 0;
    int32_t ordenObjetivo = 0;
    int32_t ordenSoltar = 0;
};

// Binoculars: look at a usable window or a soldier the owner sees; the right-button press puts them
// away.
class AIPrismaticos : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;

    // The entity under the pointer, else the entity of the dummy under it; null for none.
    static Bicho* GetObjetivo(const InfoPuntero& info);
};
