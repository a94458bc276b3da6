// The ice aircraft's escape: the propeller's engine start and run-up.
#include "Juego/Efectos/HuidaAvioneta.h"

#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/Aleatorio.h"
#include "utils/TablaCadenas.h"

void HuidaAvioneta::EmpiezaArranque() {
    Aleatorio a;
    a.SetSemillaNombre("HUIDA_EN_AVIONETA_HIELO");
    helice.retardo = 10 + a.Next() % 141;
    helice.arrancada = 0;
    estado = ARRANCANDO;
}

void HuidaAvioneta::ArrancaHelice() {
    if (!helice.arrancada) {
        if (helice.retardo > 0) {
            helice.retardo--;
        } else {
            helice.arrancada = 1;
            SuenaMotor();
        }
    } else if (helice.paso < kPasoMaximo) {
        helice.paso += kIncrementoPaso;
    } else {
        cuenta = kTicksEsperaFinal;
        estado = ESPERA_FINAL;
    }
}

void HuidaAvioneta::SuenaMotor() {
    PlaySonidoEnPos(EmpaquetaIdTexto("ARRH"), Vec3{helice.pos[0], helice.pos[1], helice.pos[2]}, escenario, nullptr,
                    1.0f);
}
