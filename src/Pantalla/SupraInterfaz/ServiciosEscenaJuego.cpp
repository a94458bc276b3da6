// The scenes' services during a mission.
#include "Pantalla/SupraInterfaz/ServiciosEscenaJuego.h"

#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "utils/Ayudantes.h"

GELibreriaGrafica* ServiciosEscenaJuego::GetLibreria(const char* nombre) { return librerias_.GetLibreria(nombre); }

void ServiciosEscenaJuego::NotificaProgreso(int porcentaje) { AvanzaProgreso(porcentaje); }
