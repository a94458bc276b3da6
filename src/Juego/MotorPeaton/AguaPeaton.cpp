// Into and out of the water at the surface: starting to swim on a water polygon, being put in
// from a step, walking out, and the water polygon of a scenario.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"

// Puts a pedestrian into the swimming state, takes it out again and finds the water polygon at a
// point. NadarAqui starts swimming where the owner stands by way of AccionEnPoligono, which also
// moves the owner when the polygon is another one. EntrarEnAgua instead works from the position
// and polygon already in pasoMov, so those must be set first.
PoligonoSuelo* MotorPeaton::FindPoligonoEn(const float* punto, int32_t escenario) const {
    if (!punto || escenario < 0 || !g_Mundo) return nullptr;
    const Sector* s = g_Mundo->GetSector(uint32_t(escenario));
    if (!s) return nullptr;
    PoligonoSuelo* p = s->FindPoligonoZ(punto[0], punto[1], punto[2]);
    if (!p) p = s->FindPoligonoEncima(punto[0], punto[1], punto[2]);
    return p && PuedeNadar(true) && SueloAgua(p) ? p : nullptr;
}

// A refusal aborts the motor and returns false, so callers need not abort again.
bool MotorPeaton::AccionEnPoligono(const float* punto, PoligonoSuelo* p) {
    if (!dueno || !punto || !p || actividad == 16 || !PuedeEstadoBichoEn(5, p)) {
        Abortar();
        return false;
    }
    estadoBicho = 5;
    EntraActividad11();
    CambiaEstadoBicho();
    peticionAnim.SetAvance(0);
    peticionAnim.Aplica();
    DejaActividad();
    if (p != dueno->poligono) {
        // The height comes from the polygon; the z of punto is ignored.
        pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = p->GetAlturaEn(punto[0], punto[1]);
        pasoMov.poligono = p;
        const float en[3] = {pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2]};
        dueno->SetPosicionPoligono(en, p, dueno->angulo);
        EnderezaCuerpo();
    }
    return true;
}

void MotorPeaton::NadarAqui() {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || !dueno->poligono || !PuedeEstadoBichoEn(5, dueno->poligono)) return Abortar();
    if (!AccionEnPoligono(dueno->pos, dueno->poligono)) return;
    peticionAnim.Aplica();
    MarcaTerminado();
}

void MotorPeaton::EntrarEnAgua(bool splash) {
    if (!dueno || !pasoMov.poligono) return;
    // Played before the position is lowered or raised to the surface, so the splash gets the
    // height at which the step arrived.
    if (splash) PlaySplash(pasoMov.pos, pasoMov.poligono);
    actividad = 0;
    postura = 1;
    listo = 1;
    FijaEstadoFisico(5);
    if (!desactivado) StopAnim();
    SetFiltroPoligonos(1);
    pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    AplicaPosicionYAngulo();
    SetEstadoQuieto();
    PlayQuietoPostura();
    SetMarcaSalto(false);
}

// Undoes the posture, physical state and polygon filter that EntrarEnAgua set, but leaves the
// position alone.
void MotorPeaton::SalirDelAgua() {
    postura = 2;
    FijaEstadoFisico(1);
    peticionAnim.SetQuieto(CodigoQuietoDePie());
    SetFiltroPoligonos(0);
}
