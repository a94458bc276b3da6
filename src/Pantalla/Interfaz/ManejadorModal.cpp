// The help pointer.
#include "Pantalla/Interfaz/ManejadorModal.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Sonido/EventoInput.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"

#include <cstdio>

void PunteroAyuda::GetPaginaAyuda(V_Ventana* raiz, int32_t x, int32_t y, char* pagina, int32_t largo) {
    if (!pagina || largo <= 0) return;
    pagina[0] = '\0';
    V_Ventana* w = raiz ? raiz->GetHijaEn(x, y) : nullptr;
    if (!w) return;
    // A viewer answers the entity under the pointer: its page is the need it answers.
    if (const auto* b = static_cast<const Bicho*>(w->GetObjetoEn(x, y).objeto)) {
        const char* nombre = ComporUsuario::GetNombreNecesidad(b);
        std::snprintf(pagina, size_t(largo), "%s", nombre ? nombre : "");
        return;
    }
    char texto[256] = {};
    const char* propio = w->GetTexto(texto);
    std::snprintf(pagina, size_t(largo), "%s", propio ? propio : "");
}

void PunteroAyuda::OnRaton(int32_t, V_Ventana* raiz, const EventoInput& evento) {
    if (evento.tipo == EVT_DCHO_ABAJO) {
        // The interface stays in help mode until a right release in a viewer or an element press.
        if (GestorVentanas* g = raiz ? raiz->gestor : nullptr) g->SetModal(nullptr);
        return;
    }
    if (evento.tipo != EVT_IZQ_ABAJO) return;
    char pagina[64];
    GetPaginaAyuda(raiz, evento.a, evento.b, pagina, int32_t(sizeof pagina));
    if (ServiciosPartida* s = GetServiciosPartida()) s->PideManual(pagina);
}
