// "Corvane Tallo.exe", for the extension to start.
#include "support/DesktopApplication.h"
#include "support/StandInShell.h"

int main(int argumentCount, char**) {
  using namespace tallo::test;
  std::string received = argumentCount == 1 ? "" : "unexpected arguments\n";
  for (const std::string& message : DesktopApplication().ReceiveBatch()) received += message + '\n';
  WriteBytes(BesideThisProgram(kReceivedFile), received);
  SetEvent(tallo::UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, kReceivedEvent)).get());
}
