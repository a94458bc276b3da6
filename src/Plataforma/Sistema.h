// File copies and the local date and time, over POSIX.
#pragma once

#include <string>

// Copies a file (real paths). With "fallaSiExiste" an existing target fails. A file is never
// copied onto itself. True on success.
bool PlataformaCopiaFichero(const std::string& origen, const std::string& destino, bool fallaSiExiste);

struct FechaHoraLocal {
    int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
};
bool PlataformaFechaHoraLocal(FechaHoraLocal& f);
