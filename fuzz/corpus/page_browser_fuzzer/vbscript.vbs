Sub Show(p)
  Window.Navigate "big/" & p
End Sub
MsgBox "hello" : Show "x.jpg"
