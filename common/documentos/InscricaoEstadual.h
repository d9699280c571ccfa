#pragma once

#include <QString>
#include <QStringView>

// The check-digit rules of the state registrations (inscrição estadual) of
// the 27 states, each as its state publishes it.
namespace dolvero::documentos {

// True when `uf` is one of the 27 state abbreviations (upper case).
bool ufConhecida(QStringView uf);

// True when `numero` is a valid registration of the state `uf`. `numero`
// holds only digits, except the leading "P" of a rural producer of SP. A
// number shorter than the state's length is taken with zeros on its left
// (up to the nearest length the state uses); a longer one is refused.
bool inscricaoEstadualValida(QStringView numero, QStringView uf);

// A valid registration `numero` (as inscricaoEstadualValida takes it) in the
// form its state writes it: "110.042.490.114" (SP), "062.307.904/0081" (MG),
// "224/3658792" (RS), "P-01100424.3/002" (a rural producer of SP), with the
// zeros on its left that make up the state's length. A number that is not
// valid for the state comes back as it came.
QString inscricaoEstadualFormatada(QStringView numero, QStringView uf);

} // namespace dolvero::documentos
